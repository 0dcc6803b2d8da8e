#pragma once

// The exchange with the update service: its three operations, each taking
// and returning the text of a message record (UpdateRecords.h), carried as
// SOAP 1.1 calls over HTTP. No window drives it.

#include "Errors.h"

#include <QString>

#include <memory>

class QNetworkAccessManager;
class TCustomIniFile;

// A failed exchange: no answer, an HTTP error, a fault of the service or an
// answer that is no SOAP message. The message is Czech.
class EUpdaterError : public Exception
{
public:
    using Exception::Exception;
    static QString ClassName() { return QStringLiteral("EUpdaterError"); }
};

class IUpdater
{
public:
    virtual ~IUpdater() = default;
    // The update answer for a request record.
    virtual QString GetUpdateInfo(const QString &Kod) = 0;
    // A request of the user to the maker.
    virtual QString SendRequest(const QString &Rqinfo) = 0;
    // Notes on the standards.
    virtual QString GetNormInfo(const QString &NormInfo) = 0;
};

// The service's namespace, also the prefix of each operation's SOAP action.
QString UpdaterNamespace();
// The paths under the host: the service description and the SOAP endpoint.
QString UpdaterWsdlPath();
QString UpdaterSoapPath();

// The host used when the settings name none.
QString DefaultUpdateHost();
// "Program"/"UpdateHost" of the settings (null: the program's settings).
QString ReadUpdateHost(TCustomIniFile *ini);

// The proxy of the service. Without an address the endpoint is made from the
// host ("name", "name:port" or a URL with http/https): with useWSDL the
// service description is fetched from the host and the address of port
// "IUpdaterPort" of service "IUpdaterservice" is taken from it; otherwise the
// SOAP path is used. Without `http` the proxy makes its own client. Calls
// block (waiting in a local event loop) for at most `timeoutMs` each and raise
// EUpdaterError.
std::unique_ptr<IUpdater> GetIUpdater(const QString &host = QString(), bool useWSDL = false,
                                      const QString &addr = QString(), QNetworkAccessManager *http = nullptr,
                                      int timeoutMs = 30000);
