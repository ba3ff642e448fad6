#ifndef qTarnelAbstractModulePanel_h
#define qTarnelAbstractModulePanel_h

#include "qTarnelBaseQTGUIExport.h"
#include "qTarnelWidget.h"

#include <QScopedPointer>

class qTarnelAbstractCoreModule;
class qTarnelAbstractModulePanelPrivate;
class qTarnelModuleManager;

/// \brief Base of the panels that show modules (the main window's module
/// panel). Modules are added and removed by name through the module
/// manager; implementations announce it with moduleAdded()/moduleRemoved().
class QTARNELBASEQTGUI_EXPORT qTarnelAbstractModulePanel : public qTarnelWidget
{
  Q_OBJECT
public:
  typedef qTarnelWidget Superclass;
  explicit qTarnelAbstractModulePanel(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~qTarnelAbstractModulePanel() override;

  /// The module manager is not owned.
  Q_INVOKABLE void setModuleManager(qTarnelModuleManager* moduleManager);
  Q_INVOKABLE qTarnelModuleManager* moduleManager() const;

  /// Looks the module up in the module manager and adds it (nothing
  /// without a manager).
  void addModule(const QString& moduleName);
  void removeModule(const QString& moduleName);

  virtual void removeAllModules() = 0;

signals:
  void moduleAdded(const QString& moduleName);
  void moduleRemoved(const QString& moduleName);

protected:
  virtual void addModule(qTarnelAbstractCoreModule* module) = 0;
  virtual void removeModule(qTarnelAbstractCoreModule* module) = 0;

  QScopedPointer<qTarnelAbstractModulePanelPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelAbstractModulePanel);
  Q_DISABLE_COPY(qTarnelAbstractModulePanel);
};

#endif
