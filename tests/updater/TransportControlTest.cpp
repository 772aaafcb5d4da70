#include "support/ErrorOf.h"
#include "platform/CurlInternetControl.h"
#include "platform/AppError.h"
#include "support/TestPrinters.h"
#include "updater/TransportPeers.h"
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace {
// The real control with a handler that reads the whole body when the response completes.
class TransportControl : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(http.startPython("http_peer.py", {requestLog()}));
        control.setStateChanged([this](int state) {
            states.append(state);
            if (state != InternetControl::ResponseCompleted)
                return;
            QByteArray chunk;
            do {
                chunk = control.GetChunk(1024);
                chunkSizes.append(chunk.size());
                body += chunk;
            } while (!chunk.isEmpty());
        });
    }

    QString requestLog() const { return dir.filePath("requests.log"); }
    bool ended() const { return states.contains(InternetControl::ResponseCompleted) || states.contains(InternetControl::Error); }
    void get(const QString& url)
    {
        control.Execute(url, "GET");
        ASSERT_TRUE(pumpUntil([this] { return ended(); }));
    }
    // The request lines and headers the HTTP peer received.
    QString received() const { return Peer::readAll(requestLog()); }

    QTemporaryDir dir;
    Peer http;
    CurlInternetControl control;
    QList<int> states;
    QList<int> chunkSizes;
    QByteArray body;
};

const QList<int> kWholeRequest{1, 2, 3, 4, 5, 6, 7, 8, 12};
}

TEST_F(TransportControl, ARequestRaisesEveryStateInOrderAndHandsOutTheBodyIn1024ByteChunks)
{
    control.setAccessType(InternetControl::Direct);
    get(http.address("/bytes/2500"));
    EXPECT_EQ(states, kWholeRequest);
    EXPECT_EQ(chunkSizes, (QList<int>{1024, 1024, 452, 0}));
    EXPECT_EQ(body, peerPattern(2500));
    EXPECT_EQ(control.GetHeader("Content-Length"), "2500");
    EXPECT_EQ(control.GetHeader("content-length"), "2500");
    EXPECT_EQ(control.ResponseCode(), 200);
    EXPECT_FALSE(control.StillExecuting());

    // The control serves the next request as well; a body of one byte is one chunk.
    states.clear();
    chunkSizes.clear();
    body.clear();
    get(http.address("/bytes/1"));
    EXPECT_EQ(states, kWholeRequest);
    EXPECT_EQ(chunkSizes, (QList<int>{1, 0}));
    EXPECT_EQ(body, "a");
}

TEST_F(TransportControl, BodiesWithoutLengthAndErrorPagesArriveAsOrdinaryResponses)
{
    control.setAccessType(InternetControl::Direct);
    get(http.address("/nolength/3000"));
    EXPECT_EQ(states, kWholeRequest);
    EXPECT_TRUE(control.GetHeader("Content-Length").isEmpty());
    EXPECT_EQ(body, peerPattern(3000));

    states.clear();
    body.clear();
    get(http.address("/missing.txt"));
    EXPECT_EQ(states, kWholeRequest);
    EXPECT_EQ(control.ResponseCode(), 404);
    EXPECT_TRUE(body.toLower().contains("<html")) << body.constData();
}

TEST_F(TransportControl, FailuresEndInTheErrorStateWithADescription)
{
    control.setAccessType(InternetControl::Direct);
    Peer closed;  // a port nothing listens on
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        closed.port = probe.serverPort();
    }
    get(closed.address("/bytes/10"));
    ASSERT_FALSE(states.isEmpty());
    EXPECT_EQ(states.first(), 1);
    EXPECT_EQ(states.last(), InternetControl::Error);
    EXPECT_FALSE(states.contains(InternetControl::ResponseCompleted));
    EXPECT_FALSE(control.ResponseInfo().isEmpty());
    EXPECT_TRUE(std::is_sorted(states.begin(), states.end()));

    // A server that takes the request and never answers: the request time-out ends it.
    states.clear();
    control.setRequestTimeout(1);
    get(http.address("/stall"));
    EXPECT_EQ(states, (QList<int>{1, 2, 3, 4, 5, 6, 11}));
    EXPECT_TRUE(control.ResponseInfo().contains("too slow", Qt::CaseInsensitive)
                || control.ResponseInfo().contains("timed out", Qt::CaseInsensitive))
        << qPrintable(control.ResponseInfo());
}

TEST_F(TransportControl, OneRequestAtATimeAndCancelStopsIt)
{
    control.setAccessType(InternetControl::Direct);
    control.Execute(http.address("/stallbody"), "GET");
    ASSERT_TRUE(pumpUntil([this] { return states.contains(InternetControl::ResponseReceived); }));
    EXPECT_TRUE(control.StillExecuting());
    EXPECT_EQ(errorOf([&] { control.Execute(http.address("/bytes/10"), "GET"); }), 35764)
        << "a second request was accepted";

    control.Cancel();
    EXPECT_FALSE(control.StillExecuting());
    EXPECT_TRUE(control.GetChunk(1024).isEmpty());
    states.clear();
    get(http.address("/bytes/10"));
    EXPECT_EQ(states, kWholeRequest);  // nothing of the cancelled request comes after
    EXPECT_EQ(body, peerPattern(10));
}

TEST_F(TransportControl, RequestsNameOnlyTheProgram)
{
    control.setAccessType(InternetControl::Direct);
    get(http.address("/bytes/10"));
    const QStringList lines = received().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.value(0), "REQUEST /bytes/10");
    QStringList names;
    for (const QString& line : lines.mid(1))
        names.append(line.section(':', 0, 0).toLower());
    names.sort();
    EXPECT_EQ(names, (QStringList{"accept", "host", "user-agent"}));
    EXPECT_TRUE(lines.contains(QStringLiteral("User-Agent: Zelvo/%1.%2.%3")
                                   .arg(ZELVO_VERSION_MAJOR)
                                   .arg(ZELVO_VERSION_MINOR)
                                   .arg(ZELVO_VERSION_PATCH)))
        << qPrintable(received());
}

TEST_F(TransportControl, FtpChangesFolderFetchesIntoTheLocalFileAndCloses)
{
    QDir root(dir.filePath("ftp"));
    ASSERT_TRUE(ftpFile(root, "pub/sub/setup.bin", 3000));
    Peer ftp;
    ASSERT_TRUE(ftp.startPython("ftp_peer.py", {root.path()}));
    const QString server = QStringLiteral("FTP://127.0.0.1:%1").arg(ftp.port);
    const QString local = dir.filePath("got.bin");

    control.Execute(server, "CD \\pub\\sub\\");
    control.Execute(server, "GET setup.bin " + local);
    control.Execute(server, "CLOSE");  // waits for the transfer
    ASSERT_TRUE(pumpUntil([this] { return states.contains(InternetControl::Disconnected) || states.contains(11); }));
    EXPECT_EQ(states, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 12, 9, 10})) << qPrintable(control.ResponseInfo());
    QFile got(local);
    ASSERT_TRUE(got.open(QIODevice::ReadOnly));
    EXPECT_EQ(got.readAll(), peerPattern(3000));
    EXPECT_TRUE(body.isEmpty());  // the file took the body

    // A file the server does not have: an error, and no local file.
    states.clear();
    const QString missingLocal = dir.filePath("none.bin");
    control.Execute(server, "CD \\pub\\");
    control.Execute(server, "GET nothere.bin " + missingLocal);
    ASSERT_TRUE(pumpUntil([this] { return ended(); }));
    EXPECT_EQ(states.last(), InternetControl::Error);
    EXPECT_FALSE(QFile::exists(missingLocal));
}

TEST_F(TransportControl, NamedProxyCarriesTheRequestOnlyWithTheRightCredentials)
{
    Peer proxy;
    ASSERT_TRUE(proxy.startTinyproxy(dir.path(), "zuser", "zpass"));
    control.setAccessType(InternetControl::NamedProxy);
    control.setProxy(QStringLiteral("127.0.0.1:%1").arg(proxy.port));
    control.setUserName("zuser");
    control.setPassword("zpass");
    get(http.address("/bytes/20"));
    EXPECT_EQ(control.ResponseCode(), 200);
    EXPECT_EQ(body, peerPattern(20));
    EXPECT_TRUE(Peer::readAll(proxy.logFile).contains("GET " + http.address("/bytes/20")));
    EXPECT_TRUE(received().contains("Via: 1.1") && received().contains("tinyproxy")) << qPrintable(received());

    // A wrong password and none at all are refused by the proxy; the server never sees them.
    for (const QString& password : {QStringLiteral("wrong"), QString()}) {
        states.clear();
        body.clear();
        control.setUserName(password.isEmpty() ? QString() : QStringLiteral("zuser"));
        control.setPassword(password);
        get(http.address("/bytes/21"));
        EXPECT_EQ(control.ResponseCode(), password.isEmpty() ? 407 : 401);
        EXPECT_NE(body, peerPattern(21));
    }
    EXPECT_FALSE(received().contains("REQUEST /bytes/21"));
}

TEST_F(TransportControl, DefaultAccessFollowsTheProxyVariablesAndDirectIgnoresThem)
{
    Peer proxy;
    ASSERT_TRUE(proxy.startTinyproxy(dir.path(), "zuser", "zpass"));
    const QByteArray saved = qgetenv("http_proxy");
    qputenv("http_proxy", QStringLiteral("http://zuser:zpass@127.0.0.1:%1").arg(proxy.port).toUtf8());

    control.setAccessType(InternetControl::DefaultAccess);
    get(http.address("/bytes/30"));
    EXPECT_EQ(body, peerPattern(30));
    const bool viaProxy = Peer::readAll(proxy.logFile).contains("GET " + http.address("/bytes/30"));

    states.clear();
    control.setAccessType(InternetControl::Direct);
    get(http.address("/bytes/31"));
    const bool directViaProxy = Peer::readAll(proxy.logFile).contains("GET " + http.address("/bytes/31"));

    if (saved.isNull())
        qunsetenv("http_proxy");
    else
        qputenv("http_proxy", saved);
    EXPECT_TRUE(viaProxy);
    EXPECT_FALSE(directViaProxy);
}
