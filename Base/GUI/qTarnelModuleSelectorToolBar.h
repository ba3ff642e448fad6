#ifndef qTarnelModuleSelectorToolBar_h
#define qTarnelModuleSelectorToolBar_h

#include "qTarnelBaseQTGUIExport.h"

#include <QToolBar>

class ctkMenuComboBox;
class qTarnelModuleManager;
class qTarnelModuleSelectorToolBarPrivate;
class qTarnelModulesMenu;

/// \brief Tool bar to choose the current module: the modules menu in a
/// searchable combo box, the module finder, and a browser-like history of
/// module choices (history menu, back and forward buttons with their menus,
/// Ctrl+Left/Ctrl+Right and the mouse's back and forward buttons anywhere
/// in the application). moduleSelected() tells every change of the chosen
/// module.
class QTARNELBASEQTGUI_EXPORT qTarnelModuleSelectorToolBar : public QToolBar
{
  Q_OBJECT
  Q_PROPERTY(QString selectedModule READ selectedModule WRITE selectModule NOTIFY moduleSelected)
public:
  typedef QToolBar Superclass;
  qTarnelModuleSelectorToolBar(const QString& title, QWidget* parent = nullptr);
  explicit qTarnelModuleSelectorToolBar(QWidget* parent = nullptr);
  ~qTarnelModuleSelectorToolBar() override;

  QString selectedModule() const;
  Q_INVOKABLE qTarnelModulesMenu* modulesMenu() const;
  Q_INVOKABLE ctkMenuComboBox* modulesMenuComboBox() const;

  bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
  void setModuleManager(qTarnelModuleManager* moduleManager);
  void selectModule(const QString& moduleName);
  void selectNextModule();
  void selectPreviousModule();
  void showModuleFinder();

signals:
  void moduleSelected(const QString& name);

protected slots:
  void moduleRemoved(const QString& moduleName);
  void onModuleSelected(const QString& name);
  void actionSelected(QAction* action);

protected:
  QScopedPointer<qTarnelModuleSelectorToolBarPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelModuleSelectorToolBar);
  Q_DISABLE_COPY(qTarnelModuleSelectorToolBar);
};

#endif
