#pragma once

#include "util/enum_names.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace hl {

/// Why a file could not be written, in the words a person can act on.
enum class WriteFailure {
    None,         ///< written
    NoRoom,       ///< the disk or the user's quota is full
    NoPermission, ///< the file or its folder may not be written (also a read-only file system)
    NoFolder,     ///< its folder is missing and cannot be made (gone, or a file stands in its path)
    Other,        ///< anything else: a blocked folder, a failing device
};
template <> struct EnumNames<WriteFailure> {
    static constexpr EnumName<WriteFailure> table[] = {{WriteFailure::None, "none"},
                                                       {WriteFailure::NoRoom, "noRoom"},
                                                       {WriteFailure::NoPermission, "noPermission"},
                                                       {WriteFailure::NoFolder, "noFolder"},
                                                       {WriteFailure::Other, "other"}};
};

/// The failure an `errno` value stands for; 0 is None.
WriteFailure writeFailureOf(int error);

/// Stands in for POSIX write(2): writes up to `size` bytes, returns how many it took or -1 with errno set.
using WriteCall = std::function<qint64(int fd, const char* data, qint64 size)>;

/// Replaces the file at `path` with `bytes`, whole or not at all: they go to a new file beside it (missing
/// folders are made), which is flushed to the disk and only then renamed over the old one. On any failure,
/// a short write included, the old file is left byte for byte and the new one is removed. A link at `path`
/// keeps pointing where it did: its target is replaced. The new file takes the old one's permissions; an
/// old file without write permission is not replaced. `write` replaces the system call for the file's bytes.
WriteFailure replaceFile(const QString& path, const QByteArray& bytes, const WriteCall& write = {});

/// The name a replacement is written under before the rename, for process `pid`: a run killed during a
/// write leaves it behind, and the next run may remove it.
QString replacementFileName(const QString& path, qint64 pid);
/// Removes what runs killed while writing `path` left behind, sparing the files of processes still alive.
void removeStaleReplacements(const QString& path);

} // namespace hl
