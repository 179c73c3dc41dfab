// A drag source for the desktop tests, as a file manager would be one: a small window that
// starts dragging the file named on its command line (offered as a copy or a move) as soon as a
// mouse button is pressed on it. It prints, one line each, what the drop target answers over
// XDND:
//   status copy | status refused   the target's latest answer while the drag moves
//   exec copy | exec ignore ...    what QDrag::exec returned
//   finished copy | finished refused   the target ended the drop, having taken it or not
// Qt's own drag returns from exec once the drop is sent, before the target has finished with
// it; so the target's answers are read from the X events themselves.
// Usage: lumivo_drag_source FILE
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDrag>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

xcb_atom_t Atom(xcb_connection_t* connection, std::string_view name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data()),
        nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

class XdndAnswers : public QAbstractNativeEventFilter {
  public:
    explicit XdndAnswers(xcb_connection_t* connection)
        : status_(Atom(connection, "XdndStatus")),
          finished_(Atom(connection, "XdndFinished")),
          copy_(Atom(connection, "XdndActionCopy")),
          move_(Atom(connection, "XdndActionMove")) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) {
            return false;
        }
        const auto* client = static_cast<const xcb_client_message_event_t*>(message);
        const std::uint32_t* data = client->data.data32;
        if (client->type == status_) {
            // Said once per change: the target answers every move of the pointer.
            const std::string line = "status " + Action(data[1] & 1, data[4]);
            if (line != lastStatus_) {
                lastStatus_ = line;
                Say(line);
            }
        } else if (client->type == finished_) {
            Say("finished " + Action(data[1] & 1, data[2]));
        }
        return false;  // Qt's own drag handles the message as always
    }

  private:
    std::string Action(bool accepted, xcb_atom_t action) const {
        if (!accepted) {
            return "refused";
        }
        return action == copy_ ? "copy" : action == move_ ? "move" : "other";
    }

    xcb_atom_t status_;
    xcb_atom_t finished_;
    xcb_atom_t copy_;
    xcb_atom_t move_;
    std::string lastStatus_;
};

const char* ActionName(Qt::DropAction action) {
    switch (action) {
        case Qt::CopyAction:
            return "copy";
        case Qt::MoveAction:
            return "move";
        case Qt::IgnoreAction:
            return "ignore";
        default:
            return "other";
    }
}

class Source : public QWidget {
  public:
    explicit Source(QString file) : file_(std::move(file)) {}

  protected:
    void mousePressEvent(QMouseEvent*) override {
        auto* drag = new QDrag(this);
        auto* mime = new QMimeData;
        mime->setUrls({QUrl::fromLocalFile(file_)});
        drag->setMimeData(mime);
        Say(std::string("exec ") +
            ActionName(drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction)));
    }

  private:
    QString file_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    auto* x11 = application.nativeInterface<QNativeInterface::QX11Application>();
    if (argc != 2 || x11 == nullptr || x11->connection() == nullptr) {
        std::fprintf(stderr, "usage: lumivo_drag_source FILE (on an X display)\n");
        return 2;
    }
    XdndAnswers answers(x11->connection());
    application.installNativeEventFilter(&answers);
    Source source(QString::fromLocal8Bit(argv[1]));
    source.setWindowTitle(QStringLiteral("drag source"));
    source.setGeometry(40, 100, 240, 240);
    source.show();
    return application.exec();
}
