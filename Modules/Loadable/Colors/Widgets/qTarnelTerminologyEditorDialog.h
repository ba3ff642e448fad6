#ifndef qTarnelTerminologyEditorDialog_h
#define qTarnelTerminologyEditorDialog_h

#include "qTarnelColorsModuleWidgetsExport.h"

#include <qTarnelTerminologyNavigatorWidget.h>

#include <QObject>
#include <QScopedPointer>

class qTarnelTerminologyEditorDialogPrivate;
class vtkTarnelTerminologyEntry;

/// \brief Modal dialog around the terminology editor widget, with Save and
/// Cancel. getTerminology is the usual way to use it.
class QTARNELCOLORSMODULEWIDGETS_EXPORT qTarnelTerminologyEditorDialog : public QObject
{
  Q_OBJECT
public:
  typedef QObject Superclass;
  typedef qTarnelTerminologyNavigatorWidget::TerminologyInfoBundle TerminologyInfoBundle;
  explicit qTarnelTerminologyEditorDialog(QObject* parent = nullptr);
  explicit qTarnelTerminologyEditorDialog(TerminologyInfoBundle& initial, QObject* parent = nullptr);
  ~qTarnelTerminologyEditorDialog() override;

  /// The dialog's bundle (the last saved edit).
  void terminologyInfo(TerminologyInfoBundle& info);

  /// Edits \a info; it is changed only when the user saves.
  static bool getTerminology(TerminologyInfoBundle& info, QObject* parent);
  /// Edits the codes of \a entry; it is changed only when the user saves.
  static bool getTerminology(vtkTarnelTerminologyEntry* entry, QObject* parent);

public Q_SLOTS:
  void setSaveButtonEnabled(bool enabled);
  /// Shows the bundle and runs the dialog; true when the user saved.
  virtual bool exec();

protected:
  QScopedPointer<qTarnelTerminologyEditorDialogPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelTerminologyEditorDialog);
  Q_DISABLE_COPY(qTarnelTerminologyEditorDialog);
};

#endif
