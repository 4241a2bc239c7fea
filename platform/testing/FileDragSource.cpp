// Another program's drag of files, as a file manager starts it: a small window at the place and size given that,
// pressed with the left button, drags the files named after them as file URLs (text/uri-list) over X's drag and
// drop. The target may ask this program for the list when the files are dropped, so it stays until it is ended;
// with --end-with-drag it ends as soon as its drag has, as some file managers' drag tools do.
//
//   FileDragSource [--end-with-drag] X Y WIDTH HEIGHT FILE...
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>
#include <cstdio>

namespace {

class Source final : public QWidget {
public:
    Source(QList<QUrl> files, bool endWithDrag) : m_files(std::move(files)), m_endWithDrag(endWithDrag) {}

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        auto* data = new QMimeData; // the drag owns it
        data->setUrls(m_files);
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        const Qt::DropAction done = drag->exec(Qt::CopyAction);
        std::printf("drag ended: %s\n", done == Qt::CopyAction ? "copied" : "not taken");
        std::fflush(stdout);
        if (m_endWithDrag)
            QCoreApplication::quit();
    }

private:
    QList<QUrl> m_files;
    bool m_endWithDrag;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QStringList arguments = QApplication::arguments();
    const bool endWithDrag = arguments.size() > 1 && arguments[1] == QStringLiteral("--end-with-drag");
    if (endWithDrag)
        arguments.removeAt(1);
    if (arguments.size() < 6) {
        std::fprintf(stderr, "FileDragSource: usage: FileDragSource [--end-with-drag] X Y WIDTH HEIGHT FILE...\n");
        return 2;
    }
    QList<QUrl> files;
    for (qsizetype i = 5; i < arguments.size(); ++i)
        files.push_back(QUrl::fromLocalFile(arguments[i]));
    Source window(files, endWithDrag);
    window.setWindowTitle(QStringLiteral("File drag source"));
    window.setGeometry(arguments[1].toInt(), arguments[2].toInt(), arguments[3].toInt(), arguments[4].toInt());
    window.setAutoFillBackground(true);
    window.setPalette(QPalette(Qt::darkCyan));
    window.show();
    return application.exec();
}
