"""Asks the Wayland compositor for an activation token (xdg_activation_v1), as a launcher does
before it starts a program, and prints it. Speaks the Wayland wire protocol itself, so that the
test needs no compiled client: the display at $XDG_RUNTIME_DIR/$WAYLAND_DISPLAY.
Usage: activation_token.py"""

import os
import socket
import struct
import sys

DISPLAY_ID, REGISTRY_ID, SYNC_ID, ACTIVATION_ID, TOKEN_ID = 1, 2, 3, 4, 5


def string_argument(text):
    data = text.encode() + b"\0"
    return struct.pack("<I", len(data)) + data + b"\0" * (-len(data) % 4)


def request(connection, object_id, opcode, arguments=b""):
    connection.sendall(struct.pack("<II", object_id, (8 + len(arguments)) << 16 | opcode)
                       + arguments)


def read_string(arguments, offset):
    length = struct.unpack_from("<I", arguments, offset)[0]
    text = arguments[offset + 4:offset + 4 + length - 1].decode()
    return text, offset + 4 + length + (-length % 4)


def events(connection):
    """The compositor's events as (object id, opcode, argument bytes)."""
    buffered = b""
    while True:
        while len(buffered) >= 8:
            object_id, word = struct.unpack_from("<II", buffered)
            size = word >> 16
            if len(buffered) < size:
                break
            yield object_id, word & 0xFFFF, buffered[8:size]
            buffered = buffered[size:]
        data = connection.recv(4096)
        if not data:
            raise SystemExit("the compositor closed the connection")
        buffered += data


def main():
    path = os.path.join(os.environ["XDG_RUNTIME_DIR"], os.environ["WAYLAND_DISPLAY"])
    connection = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    connection.connect(path)
    request(connection, DISPLAY_ID, 1, struct.pack("<I", REGISTRY_ID))  # get_registry
    request(connection, DISPLAY_ID, 0, struct.pack("<I", SYNC_ID))      # sync
    activation = None
    for object_id, opcode, arguments in events(connection):
        if object_id == DISPLAY_ID and opcode == 0:
            raise SystemExit("protocol error: " + read_string(arguments, 8)[0])
        if object_id == REGISTRY_ID and opcode == 0:  # global
            name = struct.unpack_from("<I", arguments)[0]
            interface, _ = read_string(arguments, 4)
            if interface == "xdg_activation_v1":
                activation = name
        elif object_id == SYNC_ID and opcode == 0:  # done: every global announced
            if activation is None:
                raise SystemExit("the compositor offers no xdg_activation_v1")
            request(connection, REGISTRY_ID, 0, struct.pack("<I", activation) +  # bind
                    string_argument("xdg_activation_v1") + struct.pack("<II", 1, ACTIVATION_ID))
            request(connection, ACTIVATION_ID, 1, struct.pack("<I", TOKEN_ID))  # get token
            request(connection, TOKEN_ID, 3)  # commit
        elif object_id == TOKEN_ID and opcode == 0:  # done
            print(read_string(arguments, 0)[0])
            return


if __name__ == "__main__":
    sys.exit(main())
