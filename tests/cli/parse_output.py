#!/usr/bin/python3
"""Reads lumivo-days output with parsers of its own and prints one tab-separated line per item.

    parse_output.py ics FILE    date, summary, UID, TRANSP and length in days (DTEND or
                                DURATION) of every VEVENT (python3-icalendar)
    parse_output.py alarms FILE date and summary of every VEVENT, then for each of its VALARMs the
                                ACTION, the moment it triggers (the day's start plus its
                                TRIGGER) and its DESCRIPTION
    parse_output.py json FILE   date, name, kind, dayNumber and age of every anniversary, and text
"""
import datetime
import json
import sys

from icalendar import Calendar


def ics(data):
    calendar = Calendar.from_ical(data.decode("utf-8"))
    assert calendar["VERSION"] == "2.0", calendar.get("VERSION")
    assert calendar.get("PRODID"), "no PRODID"
    for event in calendar.walk("VEVENT"):
        assert event.get("DTSTAMP") is not None, "no DTSTAMP"
        start = event.decoded("DTSTART")
        if "DTEND" in event:
            assert "DURATION" not in event, "DTEND and DURATION"
            days = (event.decoded("DTEND") - start).days
        else:
            days = event.decoded("DURATION").days
        print("\t".join([start.isoformat(), str(event["SUMMARY"]), str(event["UID"]),
                         str(event["TRANSP"]), str(days)]))


def alarms(data):
    calendar = Calendar.from_ical(data.decode("utf-8"))
    for event in calendar.walk("VEVENT"):
        start = event.decoded("DTSTART")
        fields = [start.isoformat(), str(event["SUMMARY"])]
        for alarm in event.walk("VALARM"):
            trigger = alarm.decoded("TRIGGER")
            moment = datetime.datetime.combine(start, datetime.time()) + trigger
            fields += [str(alarm["ACTION"]), moment.isoformat(timespec="minutes"),
                       str(alarm["DESCRIPTION"])]
        print("\t".join(fields))


def events_json(data):
    for item in json.loads(data.decode("utf-8")):
        assert isinstance(item["dayNumber"], int) and isinstance(item["age"], int), item
        print("\t".join([item["date"], item["name"], item["kind"], str(item["dayNumber"]),
                         str(item["age"]), item["text"]]))


if __name__ == "__main__":
    kind, path = sys.argv[1], sys.argv[2]
    with open(path, "rb") as f:
        {"ics": ics, "alarms": alarms, "json": events_json}[kind](f.read())
