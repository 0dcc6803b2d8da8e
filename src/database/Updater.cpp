/*
 * Calls the update service over SOAP and hands back the text it returns. GetIUpdater makes a proxy
 * whose three operations share one path: find the endpoint, wrap the argument in an envelope, post
 * it, and parse the answer. The call blocks its caller, while a local event loop keeps the network
 * events running. Failures found on the way are thrown as EUpdaterError with a message for the
 * user. The endpoint is kept in the proxy after the first successful search, so later calls go
 * straight to the post.
 */
#include "Updater.h"

#include "IniFiles.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

// Records are a few kilobytes; anything far larger is no answer of the service.
constexpr qint64 kMaxAnswer = 4 * 1024 * 1024;

// EndpointFromWsdl compares both names exactly, case included; a description that uses others
// yields no endpoint.
const QString kServiceName = QStringLiteral("IUpdaterservice");
const QString kPortName = QStringLiteral("IUpdaterPort");

const char *const kEnvelopeNs = "http://schemas.xmlsoap.org/soap/envelope/";
const char *const kEncodingNs = "http://schemas.xmlsoap.org/soap/encoding/";

struct tHttpAnswer
{
    // Stays 0 when no HTTP status came back, for example when the connection failed.
    int status = 0;
    QByteArray body;
};

// Only the web's own schemes: an address from the settings or from a service
// description fetched over the network must not make the program read a file
// or speak anything else.
bool IsWebUrl(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QUrl HostUrl(const QString &host, const QString &path)
{
    QString text = host.trimmed();
    if (text.isEmpty())
        text = DefaultUpdateHost();
    // Settings may hold a bare host. Without the scheme in front, "server:8080" would be parsed
    // with "server" as its scheme.
    if (!text.contains(QLatin1String("://")))
        text.prepend(QLatin1String("http://"));
    QUrl url(text, QUrl::StrictMode);
    if (!IsWebUrl(url))
        throw EUpdaterError(QStringLiteral("Neplatná adresa služby aktualizací: %1").arg(host));
    url.setPath(path);
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

// One request, waited for in a local event loop.
tHttpAnswer Exchange(QNetworkAccessManager &http, QNetworkRequest request, const QByteArray *body, int timeoutMs)
{
    // This limit is for a stalled transfer and starts again whenever bytes move. The timer further
    // down limits the whole exchange, so an answer that trickles in cannot hold the caller for
    // longer.
    request.setTransferTimeout(timeoutMs);
    QNetworkReply *reply = body ? http.post(request, *body) : http.get(request);
    // Deletes the reply on each way out, the throws included.
    const std::unique_ptr<QNetworkReply> owner(reply);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    bool tooLarge = false;
    // Stops an oversized download while it is still arriving. Aborting makes the reply emit
    // finished, which ends the loop; the flag is set before that, so the cause is known
    // afterwards.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, &tooLarge](qint64 received, qint64) {
        if (received > kMaxAnswer && !tooLarge) {
            tooLarge = true;
            reply->abort();
        }
    });
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    // The extra second lets the transfer timeout act first and report its own error: with 30000 ms
    // the loop is left after 31000 ms at the latest.
    timer.start(timeoutMs + 1000);
    // A reply that is already finished would not emit finished again, and the loop would then wait
    // for the timer. User input is held back during the wait, so a click cannot start another
    // action in the middle of the exchange.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    const QString where = request.url().toString();
    // Not finished here means that the timer ended the loop.
    if (!reply->isFinished()) {
        reply->abort();
        throw EUpdaterError(QStringLiteral("Služba aktualizací %1 neodpověděla včas.").arg(where));
    }
    // Has to come before the look at the reply's error, because the abort sets an error as well
    // and would be reported as a failed connection.
    if (tooLarge)
        throw EUpdaterError(QStringLiteral("Služba aktualizací odpověděla nesrozumitelně: odpověď je příliš dlouhá."));
    tHttpAnswer answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Only a failure without any HTTP status is thrown here. An error status such as 500 is passed
    // on with its body, since a SOAP fault usually arrives that way and call() wants its text.
    if (answer.status == 0 && reply->error() != QNetworkReply::NoError)
        throw EUpdaterError(QStringLiteral("Nelze se spojit se službou aktualizací %1: %2").arg(where, reply->errorString()));
    // Reading one byte past the limit tells an answer of exactly 4194304 bytes, which is accepted,
    // from a longer one.
    answer.body = reply->read(kMaxAnswer + 1);
    if (answer.body.size() > kMaxAnswer)
        throw EUpdaterError(QStringLiteral("Služba aktualizací odpověděla nesrozumitelně: odpověď je příliš dlouhá."));
    return answer;
}

QByteArray SoapRequest(const QString &op, const QString &param, const QString &value)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.writeStartDocument();
    // No element is open yet, so these four declarations are written on the Envelope element that
    // follows.
    xml.writeNamespace(QString::fromLatin1(kEnvelopeNs), QStringLiteral("SOAP-ENV"));
    xml.writeNamespace(QStringLiteral("http://www.w3.org/2001/XMLSchema"), QStringLiteral("xsd"));
    xml.writeNamespace(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"), QStringLiteral("xsi"));
    xml.writeNamespace(QString::fromLatin1(kEncodingNs), QStringLiteral("SOAP-ENC"));
    xml.writeStartElement(QString::fromLatin1(kEnvelopeNs), QStringLiteral("Envelope"));
    xml.writeStartElement(QString::fromLatin1(kEnvelopeNs), QStringLiteral("Body"));
    xml.writeAttribute(QString::fromLatin1(kEnvelopeNs), QStringLiteral("encodingStyle"), QString::fromLatin1(kEncodingNs));
    // The Body start tag is still open at this point, so NS1 is declared there, ready for the
    // operation element inside it.
    xml.writeNamespace(UpdaterNamespace(), QStringLiteral("NS1"));
    xml.writeStartElement(UpdaterNamespace(), op);
    // The parameter element is written without a namespace, unlike the operation around it.
    xml.writeStartElement(param);
    xml.writeAttribute(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"), QStringLiteral("type"),
                       QStringLiteral("xsd:string"));
    // Line ends are written as references, or an XML reader would fold a
    // record's CR LF into LF.
    const QStringList pieces = value.split(u'\r');
    // Each piece after the first had a CR before it. "A=1\r\nB=2" splits into "A=1" and "\nB=2",
    // and the reference is written between them. It needs its own call, because writeCharacters
    // would escape its ampersand.
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            xml.writeEntityReference(QStringLiteral("#13"));
        xml.writeCharacters(pieces[i]);
    }
    // Closes the parameter, the operation, Body and Envelope, in that order.
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

// The first element of the SOAP body: the operation's answer (its first part
// is the returned text) or a fault. Null when the text is no SOAP message.
struct tSoapBody
{
    bool ok = false;
    bool fault = false;
    QString text;
};

// Element names are compared without prefix or namespace, so the service may choose its own
// prefixes. A default result, with ok false, stands for a message without a usable body.
tSoapBody ParseSoap(const QByteArray &body)
{
    tSoapBody result;
    QXmlStreamReader xml(body);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("Envelope"))
        return result;
    while (xml.readNextStartElement()) {
        // Other children of the envelope, such as a Header, are skipped whole; otherwise the
        // reader would descend into them.
        if (xml.name() != QLatin1String("Body")) {
            xml.skipCurrentElement();
            continue;
        }
        if (!xml.readNextStartElement())
            return result;
        if (xml.name() == QLatin1String("Fault")) {
            result.fault = true;
            QString code;
            // The parts of a fault may come in any order, and those not needed here are skipped.
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("faultstring"))
                    result.text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                else if (xml.name() == QLatin1String("faultcode"))
                    code = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                else
                    xml.skipCurrentElement();
            }
            // A fault without a description still gives the user its code.
            if (result.text.isEmpty())
                result.text = code;
        } else if (xml.readNextStartElement()) {
            // Nested elements are read as plain text, as the default behaviour would treat them as
            // an error. An operation element without any part leaves the text empty, and that
            // still counts as an answer.
            result.text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        }
        // Text cut off in the middle of an element raises a reader error, so a truncated record is
        // not returned as a complete one.
        result.ok = !xml.hasError();
        return result;
    }
    return result;
}

// Walks the whole service description and takes the location of the first address element inside
// the expected port of the expected service. It reads on after the match, so a syntax error
// further down still rejects the description.
QUrl EndpointFromWsdl(const QByteArray &wsdl)
{
    QXmlStreamReader xml(wsdl);
    QString service;
    bool inPort = false;
    QString location;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto attrs = xml.attributes();
            // The service name is remembered until its end tag, because the port that follows can
            // only be judged together with it.
            if (xml.name() == QLatin1String("service"))
                service = attrs.value(QLatin1String("name")).toString();
            else if (xml.name() == QLatin1String("port"))
                inPort = service == kServiceName && attrs.value(QLatin1String("name")) == kPortName;
            else if (xml.name() == QLatin1String("address") && inPort && location.isEmpty())
                location = attrs.value(QLatin1String("location")).toString();
        } else if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("service"))
                service.clear();
            else if (xml.name() == QLatin1String("port"))
                inPort = false;
        }
    }
    if (xml.hasError())
        throw EUpdaterError(QStringLiteral("Popis služby aktualizací nelze přečíst: %1").arg(xml.errorString()));
    // A relative location has no host and is refused like a missing one.
    const QUrl url(location, QUrl::StrictMode);
    if (location.isEmpty() || !IsWebUrl(url))
        throw EUpdaterError(QStringLiteral("Popis služby aktualizací neuvádí platnou adresu služby (%1).")
                                .arg(location.isEmpty() ? QStringLiteral("žádnou") : location));
    return url;
}

// One connection to the service. The constructor only stores the settings; a wrong address or an
// unreachable server shows up at the first operation.
class tUpdaterProxy : public IUpdater
{
public:
    tUpdaterProxy(const QString &host, bool useWSDL, const QString &addr, QNetworkAccessManager *http, int timeoutMs)
        : fHost(host), fUseWsdl(useWSDL), fAddr(addr), fHttp(http), fTimeoutMs(timeoutMs)
    {
        // A manager passed in is borrowed and has to outlive the proxy; without one the proxy
        // makes and owns its own.
        if (!fHttp) {
            fOwnHttp = std::make_unique<QNetworkAccessManager>();
            fHttp = fOwnHttp.get();
        }
    }

    // The operation and parameter names go into the envelope as they stand, so they have to match
    // what the service expects.
    QString GetUpdateInfo(const QString &Kod) override { return call(QStringLiteral("GetUpdateInfo"), QStringLiteral("Kod"), Kod); }
    QString SendRequest(const QString &Rqinfo) override { return call(QStringLiteral("SendRequest"), QStringLiteral("Rqinfo"), Rqinfo); }
    QString GetNormInfo(const QString &NormInfo) override { return call(QStringLiteral("GetNormInfo"), QStringLiteral("NormInfo"), NormInfo); }

private:
    // The endpoint, found once.
    QUrl endpoint()
    {
        if (fEndpoint.isValid())
            return fEndpoint;
        // An explicit address wins over the service description, and that over the fixed path on
        // the host. Each branch throws before fEndpoint is set, so after a failure the next call
        // searches again.
        if (!fAddr.trimmed().isEmpty()) {
            const QUrl url(fAddr.trimmed(), QUrl::StrictMode);
            if (!IsWebUrl(url))
                throw EUpdaterError(QStringLiteral("Neplatná adresa služby aktualizací: %1").arg(fAddr));
            fEndpoint = url;
        } else if (fUseWsdl) {
            const QUrl wsdl = HostUrl(fHost, UpdaterWsdlPath());
            const tHttpAnswer answer = Exchange(*fHttp, QNetworkRequest(wsdl), nullptr, fTimeoutMs);
            // Unlike in call(), a body that comes with another status is of no use here.
            if (answer.status != 200)
                throw EUpdaterError(QStringLiteral("Služba aktualizací %1 odpověděla chybou HTTP %2.")
                                        .arg(wsdl.toString()).arg(answer.status));
            fEndpoint = EndpointFromWsdl(answer.body);
        } else {
            fEndpoint = HostUrl(fHost, UpdaterSoapPath());
        }
        return fEndpoint;
    }

    QString call(const QString &op, const QString &param, const QString &value)
    {
        const QUrl url = endpoint();
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/xml; charset=utf-8"));
        // The header value is quoted, for example "urn:UpdaterIntf-IUpdater#GetUpdateInfo" with
        // the quotes included.
        request.setRawHeader("SOAPAction", '"' + (UpdaterNamespace() + u'#' + op).toUtf8() + '"');
        const QByteArray body = SoapRequest(op, param, value);
        const tHttpAnswer answer = Exchange(*fHttp, request, &body, fTimeoutMs);
        const tSoapBody soap = ParseSoap(answer.body);
        // The order of these checks picks the most telling message. A fault sent with status 500
        // shows the service's own text; an HTML page sent with 404 is reported by its status, not
        // as a bad SOAP message.
        if (soap.ok && soap.fault)
            throw EUpdaterError(QStringLiteral("Služba aktualizací odmítla požadavek: %1").arg(soap.text));
        if (answer.status != 200)
            throw EUpdaterError(QStringLiteral("Služba aktualizací %1 odpověděla chybou HTTP %2.")
                                    .arg(url.toString()).arg(answer.status));
        if (!soap.ok)
            throw EUpdaterError(QStringLiteral("Služba aktualizací odpověděla nesrozumitelně: odpověď není zpráva SOAP."));
        return soap.text;
    }

    QString fHost;
    bool fUseWsdl;
    QString fAddr;
    QNetworkAccessManager *fHttp;
    std::unique_ptr<QNetworkAccessManager> fOwnHttp;
    int fTimeoutMs;
    // Invalid until endpoint() succeeds, and that is how the function knows it still has to
    // search.
    QUrl fEndpoint;
};

} // namespace

QString UpdaterNamespace()
{
    // Used for the operation element and for the SOAPAction header, so a change here alters both.
    return QStringLiteral("urn:UpdaterIntf-IUpdater");
}

QString UpdaterWsdlPath()
{
    return QStringLiteral("/updater/swUpdater.dll/wsdl/IUpdater");
}

QString UpdaterSoapPath()
{
    return QStringLiteral("/updater/swUpdater.dll/soap/IUpdater");
}

QString DefaultUpdateHost()
{
    // A bare host; HostUrl puts the scheme in front.
    return QStringLiteral("www.velodan.cz");
}

QString ReadUpdateHost(TCustomIniFile *ini)
{
    // The given settings come first, then the program's global ones, then the built-in host. A
    // value of blanks only counts as not set.
    if (!ini)
        ini = gSettingsIni;
    if (!ini)
        return DefaultUpdateHost();
    const QString host = ini->ReadString(QStringLiteral("Program"), QStringLiteral("UpdateHost"), QString()).trimmed();
    return host.isEmpty() ? DefaultUpdateHost() : host;
}

std::unique_ptr<IUpdater> GetIUpdater(const QString &host, bool useWSDL, const QString &addr,
                                      QNetworkAccessManager *http, int timeoutMs)
{
    return std::make_unique<tUpdaterProxy>(host, useWSDL, addr, http, timeoutMs);
}
