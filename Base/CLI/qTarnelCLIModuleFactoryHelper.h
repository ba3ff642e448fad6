#ifndef qTarnelCLIModuleFactoryHelper_h
#define qTarnelCLIModuleFactoryHelper_h

#include "qTarnelBaseQTCLIExport.h"

#include <QStringList>

/// \brief Where command-line tools are searched for, and where a tool file
/// comes from. Static functions only.
class QTARNELBASEQTCLI_EXPORT qTarnelCLIModuleFactoryHelper
{
public:
  /// The folders of "Modules/AdditionalPaths" (revision user settings, made
  /// absolute against the home), then "<home>/lib/Tarnel-5.12/cli-modules"
  /// when it exists (and its build-configuration subfolder when there is
  /// one). Each folder is added to the library search path. Empty, with a
  /// critical message, without application or home.
  static QStringList modulePaths();
  /// Whether the file lies in an installed extension (false without
  /// application).
  static bool isInstalled(const QString& path);
  /// Whether the file is part of the application itself (true without
  /// application).
  static bool isBuiltIn(const QString& path);
};

#endif
