// The exchange with the update service, against a small HTTP service on the
// loopback that the test runs in its own thread's event loop (the client
// waits in a local loop, which serves it).

#include "IniFiles.h"
#include "UpdateRecords.h"
#include "Updater.h"

#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <functional>

namespace {

// One request as the loopback service understood it. The SOAP fields stay empty when the body
// holds no call in the updater's namespace, as with a GET.
struct tSeenRequest
{
    QByteArray method, path, soapAction, contentType;
    QString operation, part, value; // of a SOAP call
};

struct tReply
{
    int status = 200;
    QByteArray body;
};

// Wraps text as the string result of an operation. Both arguments go into a single arg call, so a
// %1 that happens to stand in the text is not replaced in a second pass.
QString SoapAnswer(const QString &operation, const QString &text)
{
    QString escaped = text.toHtmlEscaped();
    // An XML parser turns a raw CR LF into LF. Written as a character reference the CR survives,
    // which the tests need because they compare texts with \r\n.
    escaped.replace(u'\r', QLatin1String("&#13;"));
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
               "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\""
               " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
               "<SOAP-ENV:Body><NS1:%1Response xmlns:NS1=\"urn:UpdaterIntf-IUpdater\">"
               "<return xsi:type=\"xsd:string\">%2</return></NS1:%1Response></SOAP-ENV:Body></SOAP-ENV:Envelope>")
        .arg(operation, escaped);
}

// The message is inserted without escaping, so it has to be plain text with no < or &.
QByteArray SoapFault(const QString &message)
{
    return QStringLiteral("<?xml version=\"1.0\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                          "<SOAP-ENV:Body><SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode>"
                          "<faultstring>%1</faultstring></SOAP-ENV:Fault></SOAP-ENV:Body></SOAP-ENV:Envelope>")
        .arg(message)
        .toUtf8();
}

// Builds a description with two decoys ahead of the right address: the right port name in another
// service, and another port in the right service. A client that takes the first address, or
// matches only one of the two names, ends up on port 1 and not at location.
QByteArray Wsdl(const QString &location)
{
    return QStringLiteral(
               "<?xml version=\"1.0\"?><definitions xmlns=\"http://schemas.xmlsoap.org/wsdl/\""
               " xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\" name=\"IUpdaterservice\">"
               "<service name=\"Jina\"><port name=\"IUpdaterPort\"><soap:address location=\"http://127.0.0.1:1/spatne\"/></port></service>"
               "<service name=\"IUpdaterservice\">"
               "<port name=\"JinyPort\"><soap:address location=\"http://127.0.0.1:1/take-spatne\"/></port>"
               "<port name=\"IUpdaterPort\" binding=\"IUpdaterbinding\"><soap:address location=\"%1\"/></port>"
               "</service></definitions>")
        .arg(location.toHtmlEscaped())
        .toUtf8();
}

// Reads one HTTP request per connection, answers it with the handler's reply
// and closes.
class tLoopbackService : public QObject
{
public:
    // Called once per complete request, in the test's own thread. It may be replaced between
    // requests; when it is empty the reply is a 404.
    std::function<tReply(const tSeenRequest &)> handler;
    // Requests in order of completion, added before the handler runs, so one answered with an
    // error is counted too.
    QList<tSeenRequest> seen;

    tLoopbackService()
    {
        // Port 0 lets the system choose a free port, which Port() then reports; a fixed number
        // could clash with another process.
        fServer.listen(QHostAddress::LocalHost, 0);
        connect(&fServer, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal may stand for several waiting connections, so the queue is
            // emptied each time.
            while (QTcpSocket *socket = fServer.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        });
    }
    quint16 Port() const { return fServer.serverPort(); }
    QString Host() const { return QStringLiteral("127.0.0.1:%1").arg(Port()); }

private:
    // Runs on every readyRead and starts again from the collected bytes, because TCP may deliver a
    // request in pieces. It returns without a reply until the headers and the announced body are
    // complete, then answers once and closes.
    void read(QTcpSocket *socket)
    {
        QByteArray &buffer = fBuffers[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        // Splitting at LF leaves a CR at the end of each line; the trimmed() calls remove it.
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        tSeenRequest request;
        // value() gives an empty array for a missing item, so a malformed first line leaves the
        // fields empty and does not index past the end.
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.path = first.value(1);
        // Stays 0 when there is no Content-Length, so a GET is complete at the blank line.
        qsizetype length = 0;
        for (const QByteArray &raw : lines.mid(1)) {
            const QByteArray line = raw.trimmed();
            const qsizetype colon = line.indexOf(':');
            // Header names are case-insensitive in HTTP, so they are compared in lower case.
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (name == "content-length")
                length = value.toLongLong();
            else if (name == "soapaction")
                request.soapAction = value;
            else if (name == "content-type")
                request.contentType = value;
        }
        // The 4 is the blank line's CR LF CR LF. With end at 200 and a length of 300 the request
        // is whole at 504 bytes; before that, wait for the next readyRead.
        if (buffer.size() < end + 4 + length)
            return;
        // Copied out before the remove below, which destroys the array that buffer refers to;
        // buffer must not be touched after it.
        const QByteArray body = buffer.mid(end + 4, length);
        fBuffers.remove(socket);
        // The call's operation, its one part and the part's text.
        QXmlStreamReader xml(body);
        // Each readNextStartElement steps into the element just read, so continue descends from
        // Envelope to Body to the call itself. An empty or non-XML body ends the loop at once, and
        // the request is still recorded.
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("Envelope") || xml.name() == QLatin1String("Body"))
                continue;
            if (xml.namespaceUri() == QLatin1String("urn:UpdaterIntf-IUpdater")) {
                request.operation = xml.name().toString();
                if (xml.readNextStartElement()) {
                    request.part = xml.name().toString();
                    request.value = xml.readElementText();
                }
            }
            break;
        }
        seen << request;
        const tReply reply = handler ? handler(request) : tReply{404, QByteArray("nic")};
        QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + " X\r\nContent-Type: text/xml; charset=utf-8\r\n"
                         "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
        // The socket is deleted through the event loop, because this code runs inside one of its
        // own signals, where a direct delete would pull the object from under its caller.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        socket->write(out + reply.body);
        // Closes only after the pending bytes are written, so the reply is not cut short.
        socket->disconnectFromHost();
    }

    QTcpServer fServer;
    // Bytes received so far for each connection whose request is not complete yet.
    QHash<QTcpSocket *, QByteArray> fBuffers;
};

// A service that answers a request record by the asking version.
tReply UpdateService(const tSeenRequest &request)
{
    const tBaseClass asked(request.value);
    tBaseClass answer;
    // Version 4 is offered setup5.exe, while version 5 gets InfoEx alone. A record without Verze
    // reads as 0 and is therefore offered the update too.
    if (asked.ReadInteger(QStringLiteral("Verze")) < 5) {
        answer.WriteString(QStringLiteral("URLverze"), QStringLiteral("https://www.velodan.cz/stahnout/setup5.exe"));
        answer.WriteString(QStringLiteral("SouborVerze"), QStringLiteral("setup5.exe"));
        answer.WriteBool(QStringLiteral("NovaVerze"), true);
        answer.WriteString(QStringLiteral("Info"), QStringLiteral("Je k dispozici verze 5.\r\nObsahuje změny ČSN 73 0802."));
    }
    // Echoes the sender's Computer, which lets a test prove that the request's content, and not
    // just its version, reached the service.
    answer.WriteString(QStringLiteral("InfoEx"), QStringLiteral("Zdraví vás služba, počítač ") + asked.ReadString(QStringLiteral("Computer")));
    return {200, SoapAnswer(request.operation, answer.GetTextStr()).toUtf8()};
}

TEST(Updater, AnInstallationAsksTheHostOfItsSettingsAndTakesTheAnswer)
{
    tLoopbackService service;
    service.handler = UpdateService;
    QTemporaryDir dir;
    tKorIniFile ini(dir.path() + QStringLiteral("/settings.ini"));
    // Asked before the setting is written, so this is the fallback; the next line then points the
    // same settings at the loopback service.
    EXPECT_EQ(ReadUpdateHost(&ini), DefaultUpdateHost());
    ini.WriteString(QStringLiteral("Program"), QStringLiteral("UpdateHost"), service.Host());

    // The constructor carries out the whole exchange: it returns with the answer already in the
    // record, which is why the request can be inspected right below.
    tUpdateClassCLI old(4, false, &ini);
    ASSERT_EQ(service.seen.size(), 1);
    // A reference into seen, good only until the next request is appended. What is needed later is
    // copied into sent before the second record is built.
    const tSeenRequest &request = service.seen[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/updater/swUpdater.dll/soap/IUpdater");
    EXPECT_EQ(request.soapAction, "\"urn:UpdaterIntf-IUpdater#GetUpdateInfo\"");
    EXPECT_TRUE(request.contentType.startsWith("text/xml")) << request.contentType.constData();
    EXPECT_EQ(request.operation, QStringLiteral("GetUpdateInfo"));
    EXPECT_EQ(request.part, QStringLiteral("Kod"));
    const tBaseClass sent(request.value);
    EXPECT_EQ(sent.ReadInteger(QStringLiteral("Verze")), 4);
    EXPECT_EQ(sent.ReadString(QStringLiteral("Odinstalovat")), QStringLiteral("0"));
    EXPECT_FALSE(sent.ReadString(QStringLiteral("Computer")).isEmpty());
    EXPECT_FALSE(sent.ReadString(QStringLiteral("ExeFile")).isEmpty());
    EXPECT_FALSE(sent.ReadString(QStringLiteral("Aktualizovano")).isEmpty());

    // The answer's lines replace the request's, multi-line Czech text whole.
    EXPECT_TRUE(old.UpdateExists());
    EXPECT_TRUE(old.ReadBool(QStringLiteral("NovaVerze")));
    EXPECT_EQ(old.ReadString(QStringLiteral("Info")), QStringLiteral("Je k dispozici verze 5.\r\nObsahuje změny ČSN 73 0802."));
    // The answer carries no Verze, so an empty value here shows that the request's lines were
    // dropped and not merged with the new ones.
    EXPECT_EQ(old.ReadString(QStringLiteral("Verze")), QString());
    EXPECT_EQ(old.ReadString(QStringLiteral("InfoEx")),
              QStringLiteral("Zdraví vás služba, počítač ") + sent.ReadString(QStringLiteral("Computer")));

    tUpdateClassCLI current(5, true, &ini);
    ASSERT_EQ(service.seen.size(), 2);
    EXPECT_EQ(tBaseClass(service.seen[1].value).ReadString(QStringLiteral("Odinstalovat")), QStringLiteral("1"));
    // The answer to version 5 has no URLverze, and UpdateExists goes by that.
    EXPECT_FALSE(current.UpdateExists());
}

TEST(Updater, EachOperationCarriesItsActionAndPartAndReturnsTheTextWhole)
{
    tLoopbackService service;
    service.handler = [](const tSeenRequest &request) {
        // The reply is the part's name, a colon and the received text, so one comparison covers
        // the encoding of the request and the decoding of the answer.
        return tReply{200, SoapAnswer(request.operation, request.part + u':' + request.value).toUtf8()};
    };
    const std::unique_ptr<IUpdater> updater = GetIUpdater(service.Host());
    // Holds what could be lost on the way: markup, an entity that must not be decoded twice, both
    // quotes, CR LF, a tab, and a backslash followed by n that must stay two characters.
    const QString text = QStringLiteral("Info=<b>&amp; \"uvozovky\" 'a' řádek\r\nDalší=\\n\tkonec");
    struct Case
    {
        const char *operation, *part;
        std::function<QString(const QString &)> call;
    };
    const Case cases[] = {
        {"GetUpdateInfo", "Kod", [&](const QString &t) { return updater->GetUpdateInfo(t); }},
        {"SendRequest", "Rqinfo", [&](const QString &t) { return updater->SendRequest(t); }},
        {"GetNormInfo", "NormInfo", [&](const QString &t) { return updater->GetNormInfo(t); }},
    };
    for (const Case &c : cases) {
        // Cleared for each operation, so index 0 is this call's request.
        service.seen.clear();
        EXPECT_EQ(c.call(text), QLatin1String(c.part) + u':' + text) << c.operation;
        ASSERT_EQ(service.seen.size(), 1) << c.operation;
        EXPECT_EQ(service.seen[0].soapAction, "\"urn:UpdaterIntf-IUpdater#" + QByteArray(c.operation) + '"');
        EXPECT_EQ(service.seen[0].operation, QLatin1String(c.operation));
        EXPECT_EQ(service.seen[0].part, QLatin1String(c.part));
    }
}

TEST(Updater, TheServiceDescriptionNamesTheEndpointAndOnlyAWebAddressIsTaken)
{
    tLoopbackService service;
    QByteArray wsdl;
    // wsdl is captured by reference: each later assignment changes what the next GET returns
    // without a new handler.
    service.handler = [&wsdl](const tSeenRequest &request) {
        if (request.method == "GET")
            return tReply{200, wsdl};
        return tReply{200, SoapAnswer(request.operation, QStringLiteral("normy")).toUtf8()};
    };
    wsdl = Wsdl(QStringLiteral("http://%1/jinde/soap/IUpdater").arg(service.Host()));
    const std::unique_ptr<IUpdater> updater = GetIUpdater(service.Host(), true);
    EXPECT_EQ(updater->GetNormInfo(QStringLiteral("x")), QStringLiteral("normy"));
    EXPECT_EQ(updater->GetNormInfo(QStringLiteral("y")), QStringLiteral("normy"));
    // One GET for the description and two POSTs for the calls.
    ASSERT_EQ(service.seen.size(), 3);
    EXPECT_EQ(service.seen[0].method, "GET");
    EXPECT_EQ(service.seen[0].path, "/updater/swUpdater.dll/wsdl/IUpdater");
    EXPECT_EQ(service.seen[1].path, "/jinde/soap/IUpdater");
    EXPECT_EQ(service.seen[2].path, "/jinde/soap/IUpdater"); // the description is read once

    // A description that sends the program to a file or another scheme is refused.
    for (const char *location : {"file:///etc/passwd", "ftp://127.0.0.1/x", ""}) {
        wsdl = Wsdl(QLatin1String(location));
        service.seen.clear();
        try {
            // A new updater for each address, because one that has already read its description
            // does not ask for it again.
            GetIUpdater(service.Host(), true)->GetUpdateInfo(QStringLiteral("x"));
            ADD_FAILURE() << location;
        } catch (const EUpdaterError &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("neuvádí platnou adresu"))) << e.message().toStdString();
        }
        // The single request is the GET; no call followed it to the refused address.
        EXPECT_EQ(service.seen.size(), 1) << location;
    }

    // An explicit address wins over host and description.
    service.seen.clear();
    // Nothing but the explicit address leads to the loopback service here, so the one recorded
    // request proves that neither the host nor the description was asked.
    EXPECT_EQ(GetIUpdater(QStringLiteral("nikde.example"), true,
                          QStringLiteral("http://%1/primo").arg(service.Host()))->GetNormInfo(QStringLiteral("z")),
              QStringLiteral("normy"));
    ASSERT_EQ(service.seen.size(), 1);
    EXPECT_EQ(service.seen[0].path, "/primo");
}

TEST(Updater, AFailedExchangeSaysInCzechWhatFailed)
{
    tLoopbackService service;
    // Listening and closing again yields a port that was free a moment ago, so a connection to it
    // should be refused. The number is read before close(), after which serverPort() returns 0.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const QString closedHost = QStringLiteral("127.0.0.1:%1").arg(closed.serverPort());
    closed.close();

    struct Case
    {
        const char *name;
        tReply reply;
        QString host; // empty: the loopback service
        const char *expected;
    };
    // Where the text of the error depends on the order of checks, the table fixes it: a fault sent
    // with status 500 is reported by its own message, whereas a 404 with a plain page is reported
    // by its status. The oversized answer has 5 MiB, or 5242880 bytes. The last two cases never
    // reach the service, so their replies stay at the default.
    const Case cases[] = {
        {"a fault of the service", {500, SoapFault(QStringLiteral("Neznámá licence"))}, {}, "odmítla požadavek: Neznámá licence"},
        {"a page that is not there", {404, QByteArray("<html>nenalezeno</html>")}, {}, "chybou HTTP 404"},
        {"an answer that is no SOAP", {200, QByteArray("ahoj")}, {}, "nesrozumitelně"},
        {"an envelope without a body", {200, QByteArray("<Envelope/>")}, {}, "nesrozumitelně"},
        {"an answer larger than any record", {200, QByteArray(5 * 1024 * 1024, 'x')}, {}, "příliš dlouhá"},
        {"nobody listening", {}, closedHost, "Nelze se spojit se službou aktualizací"},
        {"an address that is no web address", {}, QStringLiteral("file:///etc/passwd"), "Neplatná adresa"},
    };
    for (const Case &c : cases) {
        // c is captured by reference, so the handler may be called only within this iteration. The
        // record built after the loop uses closedHost and does not reach it.
        service.handler = [&c](const tSeenRequest &) { return c.reply; };
        const QString host = c.host.isEmpty() ? service.Host() : c.host;
        try {
            GetIUpdater(host)->GetUpdateInfo(QStringLiteral("Verze=4"));
            // Not fatal, so the remaining cases still run when one of them does not throw.
            ADD_FAILURE() << c.name;
        } catch (const EUpdaterError &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.expected))) << c.name << ": " << e.message().toStdString();
        }
    }

    // The asking record raises the same error.
    QTemporaryDir dir;
    tKorIniFile ini(dir.path() + QStringLiteral("/settings.ini"));
    ini.WriteString(QStringLiteral("Program"), QStringLiteral("UpdateHost"), closedHost);
    // The error leaves the constructor, so no half-filled record remains.
    EXPECT_THROW(tUpdateClassCLI(4, false, &ini), EUpdaterError);
}

} // namespace
