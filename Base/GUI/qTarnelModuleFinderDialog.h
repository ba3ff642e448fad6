#ifndef qTarnelModuleFinderDialog_h
#define qTarnelModuleFinderDialog_h

#include "qTarnelBaseQTGUIExport.h"

#include <QDialog>
#include <QItemSelection>

class qTarnelAbstractModuleFactoryManager;
class qTarnelModuleFinderDialogPrivate;

/// \brief Dialog to find a module by title and name (or full text), read its
/// description and switch to it: when accepted, currentModuleName() is the
/// chosen module. Up, Down, Page Up, Page Down, Home and End in the search
/// box move through the list while the text keeps the focus; a double click
/// in the list accepts.
class QTARNELBASEQTGUI_EXPORT qTarnelModuleFinderDialog : public QDialog
{
  Q_OBJECT
  Q_PROPERTY(QString currentModuleName READ currentModuleName)
public:
  typedef QDialog Superclass;
  explicit qTarnelModuleFinderDialog(QWidget* parent = nullptr);
  ~qTarnelModuleFinderDialog() override;

  QString currentModuleName() const;
  Q_INVOKABLE void setFocusToModuleTitleFilter();

  bool eventFilter(QObject* target, QEvent* event) override;

public slots:
  void setFactoryManager(qTarnelAbstractModuleFactoryManager* manager);
  void setModuleTitleFilterText(const QString& text);
  void setSearchInAllText(bool searchAll);
  void setShowBuiltInModules(bool show);
  void setShowTestingModules(bool show);

protected slots:
  void onSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
  void onModuleTitleFilterTextChanged();

protected:
  QScopedPointer<qTarnelModuleFinderDialogPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelModuleFinderDialog);
  Q_DISABLE_COPY(qTarnelModuleFinderDialog);
};

#endif
