/*
 * Implements card access through the udisks2 service on the system bus. Each call first resolves
 * the device node to its udisks2 object, then calls Filesystem.Unmount or Block.OpenDevice on it,
 * each call waiting up to two minutes. SystemCardAccess picks this access when the service is
 * registered on the bus, and otherwise returns DirectCardAccess.
 */
#include "ui/sdcard/udisks_access.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>
#include <QVariantMap>

namespace panelcraft::ui {

namespace {

const QString kService = "org.freedesktop.UDisks2";
// The desktop may ask the user for a password: calls wait that long.
constexpr int kCallTimeoutMs = 120000;

class UDisksAccess final : public CardAccess {
 public:
  // A D-Bus error reply becomes a failure naming the source, the mount point and the udisks2
  // message; the empty option map asks for a plain unmount.
  Status Unmount(const MountEntry& mount) override {
    const auto object = Resolve(mount.Source);
    if (!object) return object.Outcome();
    QDBusInterface fs(kService, *object, kService + ".Filesystem", QDBusConnection::systemBus());
    fs.setTimeout(kCallTimeoutMs);
    const QDBusMessage reply = fs.call("Unmount", QVariantMap{});
    if (reply.type() == QDBusMessage::ErrorMessage)
      return Status::Failure("cannot unmount " + mount.Source + " from " + mount.MountPoint + ": " +
                             reply.errorMessage().toStdString());
    return Status::Success();
  }

  Result<std::unique_ptr<BlockDevice>> Open(const DiskInfo& disk, bool writable) override {
    const auto object = Resolve(disk.Disk.Path);
    if (!object) return object.Outcome();
    QDBusInterface block(kService, *object, kService + ".Block", QDBusConnection::systemBus());
    block.setTimeout(kCallTimeoutMs);
    QVariantMap options;
    // Both modes pass O_DIRECT and O_CLOEXEC. A writable open adds O_EXCL, which on Linux refuses
    // a block device that is still in use, for example still mounted.
    options["flags"] = writable ? (O_EXCL | O_DIRECT | O_CLOEXEC) : (O_DIRECT | O_CLOEXEC);
    const QDBusReply<QDBusUnixFileDescriptor> reply =
        block.call("OpenDevice", QString(writable ? "rw" : "r"), options);
    if (!reply.isValid())
      return Status::Failure("cannot open " + disk.Disk.Path + " through udisks2: " +
                             reply.error().message().toStdString());
    // The QDBusUnixFileDescriptor closes its descriptor when the reply goes, so a close-on-exec
    // duplicate is made for the block device to own.
    const int fd = ::fcntl(reply.value().fileDescriptor(), F_DUPFD_CLOEXEC, 0);
    if (fd < 0) return Status::Failure("cannot open " + disk.Disk.Path + ": no descriptor from udisks2");
    return AdoptBlockDevice(fd, disk.Disk.Path);
  }

 private:
  // The udisks2 object of a device node.
  static Result<QString> Resolve(const std::string& node) {
    QDBusInterface manager(kService, "/org/freedesktop/UDisks2/Manager", kService + ".Manager",
                           QDBusConnection::systemBus());
    const QDBusReply<QList<QDBusObjectPath>> reply =
        manager.call("ResolveDevice", QVariantMap{{"path", QString::fromStdString(node)}}, QVariantMap{});
    // An invalid reply and an empty object list both fail, and only the invalid reply adds the bus
    // error; of several objects, the first is used.
    if (!reply.isValid() || reply.value().isEmpty())
      return Status::Failure(node + ": udisks2 does not know the device" +
                             (reply.isValid() ? std::string() : " (" + reply.error().message().toStdString() + ")"));
    return reply.value().front().path();
  }
};

}  // namespace

std::unique_ptr<CardAccess> SystemCardAccess() {
  // A missing bus connection or bus interface also selects direct access; the registration check
  // is a blocking call.
  const QDBusConnection bus = QDBusConnection::systemBus();
  if (bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(kService).value())
    return std::make_unique<UDisksAccess>();
  return DirectCardAccess();
}

}  // namespace panelcraft::ui
