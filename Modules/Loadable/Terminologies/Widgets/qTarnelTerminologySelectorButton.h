#ifndef qTarnelTerminologySelectorButton_h
#define qTarnelTerminologySelectorButton_h

#include "qTarnelTerminologiesModuleWidgetsExport.h"

#include "qTarnelTerminologyNavigatorWidget.h"

#include <QPushButton>
#include <QScopedPointer>

class qTarnelTerminologySelectorButtonPrivate;

/// \brief A push button showing the name of a terminology choice; pressing
/// it opens the terminology selector dialog once.
class Q_TARNEL_MODULE_TERMINOLOGIES_WIDGETS_EXPORT qTarnelTerminologySelectorButton : public QPushButton
{
  Q_OBJECT
public:
  typedef QPushButton Superclass;
  typedef qTarnelTerminologyNavigatorWidget::TerminologyInfoBundle TerminologyInfoBundle;
  explicit qTarnelTerminologySelectorButton(QWidget* parent = nullptr);
  ~qTarnelTerminologySelectorButton() override;

  /// The button's bundle into \a info.
  void terminologyInfo(TerminologyInfoBundle& info);

Q_SIGNALS:
  void terminologyChanged();
  void canceled();
  /// The user gave the item a name or colour of their own (once, on the
  /// change from automatic to custom).
  void userSetCustomNameOrColor();

public Q_SLOTS:
  void setTerminologyInfo(TerminologyInfoBundle& terminologyInfo);
  void changeTerminology();

protected Q_SLOTS:
  void onToggled(bool toggled = true);

protected:
  void paintEvent(QPaintEvent* event) override;

  QScopedPointer<qTarnelTerminologySelectorButtonPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelTerminologySelectorButton);
  Q_DISABLE_COPY(qTarnelTerminologySelectorButton);
};

#endif
