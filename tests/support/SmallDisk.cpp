/*
 * Gives a test a size-limited tmpfs. EnterOwnMountNamespace must succeed once per process first;
 * each SmallDisk then mounts a tmpfs on its own temporary folder, which Grow resizes, MakeReadOnly
 * remounts read-only and Fill exhausts. The destructor detaches the mount. A failed namespace step
 * is kept as text that every later SmallDisk reports as its problem.
 */
#include "tests/support/SmallDisk.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <QFile>

namespace {

// Set only when the namespace is entered and the mounts are made private; checked by every
// SmallDisk constructor.
bool namespaceEntered = false;
// The reason a SmallDisk cannot mount; the starting text covers a process that never called
// EnterOwnMountNamespace.
QString namespaceProblem = QStringLiteral("the test did not enter a mount namespace of its own");

bool WriteProcFile(const char *path, const QByteArray &text)
{
    const int fd = open(path, O_WRONLY);
    if (fd < 0)
        return false;
    // A short write counts as failure, as does -1.
    const bool written = write(fd, text.constData(), size_t(text.size())) == text.size();
    close(fd);
    return written;
}

} // namespace

bool SmallDisk::EnterOwnMountNamespace()
{
    // Entered once per process; a later call returns true at once.
    if (namespaceEntered)
        return true;
    // The ids are read before unsharing, because inside a new user namespace they read as the
    // overflow id until the maps are written.
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    // A plain unshare needs privilege; otherwise "0 <id> 1" maps exactly the caller's uid and gid
    // to 0, and setgroups must be denied before the kernel accepts a gid_map.
    if (unshare(CLONE_NEWNS) != 0) {
        // Not root: a user namespace of its own makes the process root of its own mounts.
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0
            || !WriteProcFile("/proc/self/setgroups", "deny")
            || !WriteProcFile("/proc/self/uid_map", QByteArray("0 ") + QByteArray::number(uid) + " 1")
            || !WriteProcFile("/proc/self/gid_map", QByteArray("0 ") + QByteArray::number(gid) + " 1")) {
            namespaceProblem = QStringLiteral("no mount namespace of its own: ") + QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
    }
    // Nothing mounted from here on reaches the rest of the system.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        namespaceProblem = QStringLiteral("mounts cannot be made private: ") + QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    namespaceEntered = true;
    return true;
}

SmallDisk::SmallDisk(qint64 bytes)
{
    if (!namespaceEntered) {
        problem_ = namespaceProblem;
        return;
    }
    if (!dir_.isValid()) {
        problem_ = QStringLiteral("no temporary folder");
        return;
    }
    // For example, bytes 300000 gives "size=300000,mode=0700"; the mode keeps the mounted folder
    // to its owner.
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
    if (mount("hortena-small-disk", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0,
              options.constData())
        != 0) {
        problem_ = QStringLiteral("no file system can be mounted here: ") + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    mounted_ = true;
}

SmallDisk::~SmallDisk()
{
    if (mounted_)
        umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
}

bool SmallDisk::Grow(qint64 bytes)
{
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
    // A remount with a new size keeps the files already there; it fails when nothing is mounted.
    return mounted_
           && mount("hortena-small-disk", QFile::encodeName(dir_.path()).constData(), "tmpfs",
                    MS_REMOUNT, options.constData())
                  == 0;
}

bool SmallDisk::MakeReadOnly()
{
    return mounted_
           && mount("hortena-small-disk", QFile::encodeName(dir_.path()).constData(), "tmpfs",
                    MS_REMOUNT | MS_RDONLY, nullptr)
                  == 0;
}

bool SmallDisk::Fill()
{
    if (!mounted_)
        return false;
    const int fd = open(QFile::encodeName(dir_.path() + QStringLiteral("/filler")).constData(),
                        O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd < 0)
        return false;
    // Zeroed 4096-byte blocks are appended until a write stops; an interrupted write is retried.
    static const char block[4096] = {};
    ssize_t written = 0;
    do
        written = write(fd, block, sizeof block);
    while (written > 0 || (written < 0 && errno == EINTR));
    // Only running out of space counts as full, and the filler file stays, so the disk remains
    // full until Grow or the object goes.
    const bool full = errno == ENOSPC;
    close(fd);
    return full;
}
