#ifndef qTarnelScriptedLoadableModuleFactory_h
#define qTarnelScriptedLoadableModuleFactory_h

#include "qTarnelBaseQTGUIExport.h"

#include <qTarnelAbstractCoreModule.h>

#include <ctkAbstractFileBasedFactory.h>

#include <QScopedPointer>

class qTarnelScriptedLoadableModuleFactoryPrivate;

/// \brief Factory item of one scripted module file: loading it puts the
/// file's folder on the interpreter's path (for modules outside the
/// application, such as extensions); instantiating it binds a
/// qTarnelScriptedLoadableModule to the file.
class QTARNELBASEQTGUI_EXPORT ctkFactoryScriptedItem : public ctkAbstractFactoryFileBasedItem<qTarnelAbstractCoreModule>
{
public:
  bool load() override;

protected:
  qTarnelAbstractCoreModule* instanciator() override;
};

/// \brief The module factory of scripted modules: Python files (".py", or
/// ".pyc" without a ".py" beside it) that are not command-line scripts,
/// registered under their base name, which is also the module's name.
///
/// Its own folders (registerItems) are the additional module paths of the
/// revision settings and the home's "lib/Tarnel-5.12/qt-scripted-modules".
class QTARNELBASEQTGUI_EXPORT qTarnelScriptedLoadableModuleFactory
  : public ctkAbstractFileBasedFactory<qTarnelAbstractCoreModule>
{
public:
  typedef ctkAbstractFileBasedFactory<qTarnelAbstractCoreModule> Superclass;
  qTarnelScriptedLoadableModuleFactory();
  ~qTarnelScriptedLoadableModuleFactory() override;

  void registerItems() override;
  bool isValidFile(const QFileInfo& file) const override;

  /// The factory's default folders.
  QStringList modulePaths() const;

protected:
  ItemType* createFactoryFileBasedItem() override;

  QScopedPointer<qTarnelScriptedLoadableModuleFactoryPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelScriptedLoadableModuleFactory);
  Q_DISABLE_COPY(qTarnelScriptedLoadableModuleFactory);
};

#endif
