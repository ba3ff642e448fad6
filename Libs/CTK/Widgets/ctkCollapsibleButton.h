#ifndef ctkCollapsibleButton_h
#define ctkCollapsibleButton_h

#include "ctkWidgetsExport.h"

#include <QAbstractButton>
#include <QFrame>
#include <QScopedPointer>

class ctkCollapsibleButtonPrivate;

/// \brief A button header over a contents area that it shows or hides.
///
/// The button is checkable: checked means expanded. Clicking the header
/// toggles; when collapsed, the child widgets are hidden and the widget is
/// collapsedHeight pixels taller than its header. Put the contents in a
/// layout set on the collapsible button itself.
class CTKWIDGETS_EXPORT ctkCollapsibleButton : public QAbstractButton
{
  Q_OBJECT
  Q_PROPERTY(bool collapsed READ collapsed WRITE setCollapsed NOTIFY contentsCollapsed)
  Q_PROPERTY(int collapsedHeight READ collapsedHeight WRITE setCollapsedHeight)
  Q_PROPERTY(bool flat READ isFlat WRITE setFlat)
  Q_PROPERTY(QFrame::Shape contentsFrameShape READ contentsFrameShape WRITE setContentsFrameShape)
  Q_PROPERTY(QFrame::Shadow contentsFrameShadow READ contentsFrameShadow WRITE setContentsFrameShadow)
  Q_PROPERTY(int contentsLineWidth READ contentsLineWidth WRITE setContentsLineWidth)
  Q_PROPERTY(int contentsMidLineWidth READ contentsMidLineWidth WRITE setContentsMidLineWidth)
  Q_PROPERTY(Qt::Alignment buttonTextAlignment READ buttonTextAlignment WRITE setButtonTextAlignment)
  Q_PROPERTY(Qt::Alignment indicatorAlignment READ indicatorAlignment WRITE setIndicatorAlignment)

public:
  explicit ctkCollapsibleButton(QWidget* parent = nullptr);
  explicit ctkCollapsibleButton(const QString& text, QWidget* parent = nullptr);
  ~ctkCollapsibleButton() override;

  void setCollapsed(bool collapsed);
  bool collapsed() const;
  void setCollapsedHeight(int heightCollapsed);
  int collapsedHeight() const;
  void setFlat(bool flat);
  bool isFlat() const;
  void setContentsFrameShape(QFrame::Shape shape);
  QFrame::Shape contentsFrameShape() const;
  void setContentsFrameShadow(QFrame::Shadow shadow);
  QFrame::Shadow contentsFrameShadow() const;
  void setContentsLineWidth(int width);
  int contentsLineWidth() const;
  void setContentsMidLineWidth(int width);
  int contentsMidLineWidth() const;
  void setButtonTextAlignment(Qt::Alignment textAlignment);
  Qt::Alignment buttonTextAlignment() const;
  void setIndicatorAlignment(Qt::Alignment indicatorAlignment);
  Qt::Alignment indicatorAlignment() const;

  /// Height of the header button.
  int headerHeight() const;

  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;

Q_SIGNALS:
  /// Emitted when the contents are collapsed (true) or expanded (false).
  void contentsCollapsed(bool collapsed);

protected Q_SLOTS:
  void onToggled(bool clicked);

protected:
  void paintEvent(QPaintEvent*) override;
  bool hitButton(const QPoint& pos) const override;
  bool event(QEvent* event) override;
  void childEvent(QChildEvent* c) override;
  virtual void collapse(bool collapsed);

  QScopedPointer<ctkCollapsibleButtonPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkCollapsibleButton)
  Q_DISABLE_COPY(ctkCollapsibleButton)
};

#endif
