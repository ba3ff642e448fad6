#ifndef qTarnelModulesListView_h
#define qTarnelModulesListView_h

#include "qTarnelBaseQTGUIExport.h"

#include <QListView>
#include <QStringList>

class QStandardItem;
class qTarnelAbstractModuleFactoryManager;
class qTarnelModuleFactoryFilterModel;
class qTarnelModulesListViewPrivate;

/// \brief Lists every module the module factory manager knows (registered,
/// to ignore, ignored), with title, icon, a state colour (red: not loaded,
/// disabled text colour: ignored), a rich tool tip and optionally a check
/// box that edits the manager's modules to ignore (checked: load).
///
/// Rows pass through a qTarnelModuleFactoryFilterModel, whose show-modules
/// list the view edits (hide, move left or right).
class QTARNELBASEQTGUI_EXPORT qTarnelModulesListView : public QListView
{
  Q_OBJECT
  Q_PROPERTY(bool checkBoxVisible READ isCheckBoxVisible WRITE setCheckBoxVisible)
  Q_PROPERTY(QStringList modules READ modules)
  Q_PROPERTY(QStringList checkedModules READ checkedModules WRITE setCheckedModules NOTIFY checkedModulesChanged)
  Q_PROPERTY(
    QStringList uncheckedModules READ uncheckedModules WRITE setUncheckedModules NOTIFY uncheckedModulesChanged)
public:
  typedef QListView Superclass;
  explicit qTarnelModulesListView(QWidget* parent = nullptr);
  ~qTarnelModulesListView() override;

  Q_INVOKABLE qTarnelAbstractModuleFactoryManager* factoryManager() const;
  Q_INVOKABLE qTarnelModuleFactoryFilterModel* filterModel() const;

  bool isCheckBoxVisible() const;
  /// Registered, to-ignore and ignored module names, sorted.
  QStringList modules() const;
  QStringList checkedModules() const;
  QStringList uncheckedModules() const;

public slots:
  void setFactoryManager(qTarnelAbstractModuleFactoryManager* manager);
  void setCheckBoxVisible(bool show);
  void setCheckedModules(const QStringList& moduleNames);
  void setUncheckedModules(const QStringList& moduleNames);
  void hideSelectedModules();
  void moveLeftSelectedModules();
  void moveRightSelectedModules();
  void moveSelectedModules(int offset);
  void scrollToSelectedModules();

signals:
  void checkedModulesChanged(const QStringList&);
  void uncheckedModulesChanged(const QStringList&);

protected slots:
  void addModules(const QStringList& moduleNames);
  void addModule(const QString& moduleName);
  void updateModules();
  void updateModules(const QStringList& moduleNames);
  void updateModule(const QString& moduleName);
  void onItemChanged(QStandardItem* item);

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

  QScopedPointer<qTarnelModulesListViewPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelModulesListView);
  Q_DISABLE_COPY(qTarnelModulesListView);
};

#endif
