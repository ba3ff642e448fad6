#ifndef qTarnelLoadableModule_h
#define qTarnelLoadableModule_h

#include "qTarnelBaseQTGUIExport.h"
#include "qTarnelAbstractModule.h"

#include <QtPlugin>

class qTarnelCorePythonManager;

/// \brief Base of the native module plug-ins. A plug-in class names the
/// interface "org.tarnel.modules.loadable.qTarnelLoadableModule/1.0" in its
/// plug-in metadata.
class QTARNELBASEQTGUI_EXPORT qTarnelLoadableModule : public qTarnelAbstractModule
{
  Q_OBJECT
public:
  typedef qTarnelAbstractModule Superclass;
  explicit qTarnelLoadableModule(QObject* parent = nullptr);
  ~qTarnelLoadableModule() override;

  /// Empty, with a debug message that the module gives none.
  QString helpText() const override;
  QString acknowledgementText() const override;

  /// Makes the Python-wrapped classes shipped beside a module library
  /// attributes of the package "tarnel".
  static bool importModulePythonExtensions(qTarnelCorePythonManager* pythonManager, const QString& intDir,
    const QString& modulePath, bool isEmbedded = false);
  /// Makes \a module reachable from Python as tarnel.modules.<lower-case
  /// name>; false (nothing run) without manager, module or name.
  static bool addModuleToTarnelModules(qTarnelCorePythonManager* pythonManager, qTarnelAbstractModule* module,
    const QString& moduleName);
  /// Sets tarnel.moduleNames.<lower-case name> to the name.
  static bool addModuleNameToTarnelModuleNames(qTarnelCorePythonManager* pythonManager, const QString& moduleName);

protected:
  void setup() override;
};

Q_DECLARE_INTERFACE(qTarnelLoadableModule, "org.tarnel.modules.loadable.qTarnelLoadableModule/1.0");

#endif
