#ifndef qTarnelTerminologySelectorDialog_h
#define qTarnelTerminologySelectorDialog_h

#include "qTarnelTerminologiesModuleWidgetsExport.h"

#include "qTarnelTerminologyNavigatorWidget.h"

#include <QObject>
#include <QScopedPointer>

class qTarnelTerminologySelectorDialogPrivate;
class vtkTarnelTerminologyEntry;

/// \brief Modal dialog asking the user for a terminology choice: a
/// terminology navigator with Select and Cancel buttons. getTerminology is
/// the usual way to use it.
class Q_TARNEL_MODULE_TERMINOLOGIES_WIDGETS_EXPORT qTarnelTerminologySelectorDialog : public QObject
{
  Q_OBJECT
  Q_PROPERTY(bool overrideSectionVisible READ overrideSectionVisible WRITE setOverrideSectionVisible)

public:
  typedef QObject Superclass;
  typedef qTarnelTerminologyNavigatorWidget::TerminologyInfoBundle TerminologyInfoBundle;
  explicit qTarnelTerminologySelectorDialog(QObject* parent = nullptr);
  explicit qTarnelTerminologySelectorDialog(TerminologyInfoBundle& initial, QObject* parent = nullptr);
  ~qTarnelTerminologySelectorDialog() override;

  /// Shows the bundle, runs the dialog and, when accepted, keeps the choice.
  virtual bool exec();
  Q_INVOKABLE bool execDialog() { return this->exec(); }

  bool overrideSectionVisible() const;
  void setOverrideSectionVisible(bool visible);

  /// The dialog's bundle (the last accepted choice).
  void terminologyInfo(TerminologyInfoBundle& info);

  /// Asks for a terminology starting from \a info; \a info is changed only
  /// when the user selects.
  static bool getTerminology(TerminologyInfoBundle& info, QObject* parent);
  /// The same for a bare entry (no name or colour section).
  static bool getTerminology(vtkTarnelTerminologyEntry* entry, QObject* parent);

protected Q_SLOTS:
  void setSelectButtonEnabled(bool enabled);

protected:
  QScopedPointer<qTarnelTerminologySelectorDialogPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelTerminologySelectorDialog);
  Q_DISABLE_COPY(qTarnelTerminologySelectorDialog);
};

#endif
