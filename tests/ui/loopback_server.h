// The build's own server folder, served by python3's http.server on a free
// loopback port for as long as the object lives.
#pragma once

#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <optional>

#include "net/server.h"

namespace panelcraft::test {

class LoopbackServer {
 public:
  explicit LoopbackServer(const QString& folder) {
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start("python3", {"-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", folder});
  }
  ~LoopbackServer() {
    process_.kill();
    process_.waitForFinished();
  }

  // The server's address once it has said its port; nothing when it has not
  // within 10 s.
  std::optional<ServerAddress> Address() {
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
      process_.waitForReadyRead(100);
      said_ += process_.readAll();
      const QString port = QRegularExpression("port (\\d+)").match(said_).captured(1);
      if (port.isEmpty()) continue;
      Result<ServerAddress> address = ServerAddress::FromText("http://127.0.0.1:" + port.toStdString());
      if (address) return *address;
      return std::nullopt;
    }
    return std::nullopt;
  }

  // Whether the server's log holds `text` (a request it answered, say).
  bool Said(const QByteArray& text) {
    said_ += process_.readAll();
    return said_.contains(text);
  }

 private:
  QProcess process_;
  QByteArray said_;
};

}  // namespace panelcraft::test
