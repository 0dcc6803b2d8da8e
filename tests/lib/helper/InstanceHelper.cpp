// velodan_instance_helper <window class>
//
// When an instance of the class runs, asks it to come to the front and ends
// with exit code 255. Otherwise becomes the running instance: prints
// "listening", prints "activated" for every request, and ends with 0 when its
// standard input says "quit" or closes.

#include "SingleInstance.h"
#include "Utils32.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString windowClass = QString::fromLocal8Bit(argv[1]);

    if (FindPrevInstance(windowClass))
        ActivatePrevInstance(true);

    InstanceChannel channel;
    if (!channel.listen(windowClass))
        return 3;
    QObject::connect(&channel, &InstanceChannel::activateRequested, [] {
        std::fputs("activated\n", stdout);
        std::fflush(stdout);
    });

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char line[64];
        const ssize_t n = ::read(STDIN_FILENO, line, sizeof line - 1);
        if (n <= 0 || QByteArray(line, int(n)).contains("quit"))
            app.quit();
    });

    std::fputs("listening\n", stdout);
    std::fflush(stdout);
    return app.exec();
}
