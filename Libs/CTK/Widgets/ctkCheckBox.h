#ifndef ctkCheckBox_h
#define ctkCheckBox_h

#include "ctkWidgetsExport.h"

#include <QCheckBox>
#include <QIcon>
#include <QScopedPointer>

class ctkCheckBoxPrivate;

/// \brief A check box that can draw an icon in place of its indicator: the
/// icon's Off state when unchecked, its On state when checked.
class CTKWIDGETS_EXPORT ctkCheckBox : public QCheckBox
{
  Q_OBJECT
  Q_PROPERTY(QIcon indicatorIcon READ indicatorIcon WRITE setIndicatorIcon)
  Q_PROPERTY(QSize indicatorIconSize READ indicatorIconSize WRITE setIndicatorIconSize)

public:
  explicit ctkCheckBox(QWidget* parent = nullptr);
  ~ctkCheckBox() override;

  void setIndicatorIcon(const QIcon& newIcon);
  QIcon indicatorIcon() const;
  void setIndicatorIconSize(const QSize& newSize);
  QSize indicatorIconSize() const;

  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;
  bool hitButton(const QPoint& pos) const override;

  QScopedPointer<ctkCheckBoxPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkCheckBox)
  Q_DISABLE_COPY(ctkCheckBox)
};

#endif
