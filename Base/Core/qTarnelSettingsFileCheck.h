#ifndef qTarnelSettingsFileCheck_h
#define qTarnelSettingsFileCheck_h

#include "qTarnelBaseQTCoreExport.h"

#include <QString>

/// Looks at a settings file before a settings object reads it. The reader
/// takes what the file says on trust: a file that is a named pipe blocks it,
/// a very large file takes memory many times its size, and a stored value
/// that announces a list of 2^31 items makes it allocate that list before it
/// finds that the data is not there. Such a file is damaged; it is refused
/// here, without being opened for more than reading its bytes.
class QTARNELBASEQTCORE_EXPORT qTarnelSettingsFileCheck
{
public:
  /// The largest settings file that is read.
  static constexpr qint64 MaximumFileSize = 8 * 1024 * 1024;
  /// The deepest nesting of lists and maps in one stored value.
  static constexpr int MaximumNesting = 64;

  /// Why the file \a fileName must not be read as settings (it is not a
  /// regular file, it is larger than MaximumFileSize, or a stored value
  /// announces more items than its data holds, or nests deeper than
  /// MaximumNesting); empty when it may be read, or when there is no such
  /// file.
  static QString problem(const QString& fileName);

  /// Why the stored value \a data (the bytes of an "@Variant(...)" value
  /// without its head, written in the stream version of \a withNullFlag:
  /// true for the version that marks null values) must not be read; empty
  /// when it may be.
  static QString valueProblem(const QByteArray& data, bool withNullFlag);
};

#endif
