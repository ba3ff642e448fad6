#ifndef qTarnelSettingsUtils_h
#define qTarnelSettingsUtils_h

#include "qTarnelBaseQTCoreExport.h"

class QSettings;
class QString;
class QVariant;

/// \brief Writing settings without rewriting their file for nothing.
///
/// A settings object rewrites its whole file at its next sync after any
/// setValue(), even of the value the key already holds, and every settings
/// object made for the same file syncs it when it is made: the defaults that
/// the start-up writes back each time would rewrite the file (and sync it to
/// disk) several times per start although nothing in it changes.
class QTARNELBASEQTCORE_EXPORT qTarnelSettingsUtils
{
public:
  /// Sets \a key of \a settings to \a value unless it already holds a value
  /// equal to it (as QVariant compares them: a value read back from the file
  /// as text equals the number, flag or list it was written from). Returns
  /// true when the value was set.
  static bool setValueIfChanged(QSettings& settings, const QString& key, const QVariant& value);
};

#endif
