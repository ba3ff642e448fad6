#ifndef ctkExpandableWidget_h
#define ctkExpandableWidget_h

#include "ctkWidgetsExport.h"

#include <QFrame>
#include <QScopedPointer>

class ctkExpandableWidgetPrivate;

/// \brief A frame the user can resize with a grip in its corner; the size
/// chosen becomes its size hint.
///
/// orientations tells in which directions it resizes. With sizeGripInside
/// false the grip gets its own margin instead of covering the contents.
class CTKWIDGETS_EXPORT ctkExpandableWidget : public QFrame
{
  Q_OBJECT
  Q_PROPERTY(Qt::Orientations orientations READ orientations WRITE setOrientations)
  Q_PROPERTY(bool sizeGripInside READ isSizeGripInside WRITE setSizeGripInside)
  Q_PROPERTY(QSize sizeGripMargins READ sizeGripMargins WRITE setSizeGripMargins)

public:
  explicit ctkExpandableWidget(QWidget* parent = nullptr);
  ~ctkExpandableWidget() override;

  void setOrientations(Qt::Orientations orientations);
  Qt::Orientations orientations() const;
  void setSizeGripInside(bool inside);
  bool isSizeGripInside() const;
  void setSizeGripMargins(QSize margins);
  QSize sizeGripMargins() const;

  /// The grip the user drags.
  QWidget* sizeGrip() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

public Q_SLOTS:
  /// Forgets the size chosen by the user.
  void updateSizeHint();
  /// The size the user chose (as if dragged to it).
  void setSizeHintByUser(const QSize& size);

protected:
  void resizeEvent(QResizeEvent* event) override;
  void updateGripGeometry();

  QScopedPointer<ctkExpandableWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkExpandableWidget)
  Q_DISABLE_COPY(ctkExpandableWidget)
};

#endif
