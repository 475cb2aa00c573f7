#pragma once
// A disk of a few hundred kilobytes of the test's own, for what the program does when the disk of
// its database is full: a memory file system (tmpfs) of a fixed size, mounted where only the test
// process sees it and gone with it.

#include <QString>
#include <QTemporaryDir>

class SmallDisk
{
public:
    // Moves the process into a mount namespace of its own (as root, or as root of a user
    // namespace of its own), so that what it mounts stays invisible to the rest of the system.
    // Must run before the process starts a thread: the static initialisation of the test
    // program calls it. False when the system allows neither.
    static bool EnterOwnMountNamespace();

    // Mounts a file system of `bytes` on a new temporary folder; Mounted() tells whether it could.
    explicit SmallDisk(qint64 bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool Mounted() const { return mounted_; }
    QString Problem() const { return problem_; }
    QString Path() const { return dir_.path(); }
    // Makes the file system `bytes` large, keeping what it holds: room again on a full disk.
    bool Grow(qint64 bytes);
    // Mounts the file system again read-only, keeping what it holds: nothing can be written there,
    // not even by root.
    bool MakeReadOnly();
    // Fills the file system with a file of its own until no byte is left.
    bool Fill();

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
    QString problem_;
};
