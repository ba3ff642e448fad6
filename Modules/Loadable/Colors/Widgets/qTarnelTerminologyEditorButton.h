#ifndef qTarnelTerminologyEditorButton_h
#define qTarnelTerminologyEditorButton_h

#include "qTarnelColorsModuleWidgetsExport.h"

#include <qTarnelTerminologyNavigatorWidget.h>

#include <QPushButton>
#include <QScopedPointer>

class qTarnelTerminologyEditorButtonPrivate;

/// \brief A push button showing the name of a terminology bundle; pressing
/// it opens the terminology editor dialog once.
class QTARNELCOLORSMODULEWIDGETS_EXPORT qTarnelTerminologyEditorButton : public QPushButton
{
  Q_OBJECT
public:
  typedef QPushButton Superclass;
  typedef qTarnelTerminologyNavigatorWidget::TerminologyInfoBundle TerminologyInfoBundle;
  explicit qTarnelTerminologyEditorButton(QWidget* parent = nullptr);
  ~qTarnelTerminologyEditorButton() override;

  /// The button's bundle into \a info.
  void terminologyInfo(TerminologyInfoBundle& info);

Q_SIGNALS:
  void terminologyChanged();
  void canceled();
  /// For users of the button that let the user set a name or colour of
  /// their own; the button itself does not emit it.
  void userSetCustomNameOrColor();

public Q_SLOTS:
  void setTerminologyInfo(const TerminologyInfoBundle& terminologyInfo);
  /// Runs the editor dialog on the button's bundle.
  void changeTerminology();
  void onToggled(bool toggled = true);

protected:
  void paintEvent(QPaintEvent* event) override;

  QScopedPointer<qTarnelTerminologyEditorButtonPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelTerminologyEditorButton);
  Q_DISABLE_COPY(qTarnelTerminologyEditorButton);
};

#endif
