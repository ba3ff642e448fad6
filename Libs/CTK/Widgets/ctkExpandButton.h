#ifndef ctkExpandButton_h
#define ctkExpandButton_h

#include "ctkWidgetsExport.h"

#include <QToolButton>
#include <QScopedPointer>

class ctkExpandButtonPrivate;

/// \brief A checkable tool button with an arrow that points where the
/// panel it controls will open (and, with mirrorOnExpand, back when open).
class CTKWIDGETS_EXPORT ctkExpandButton : public QToolButton
{
  Q_OBJECT
  Q_PROPERTY(bool mirrorOnExpand READ mirrorOnExpand WRITE setMirrorOnExpand)
  Q_PROPERTY(Qt::Orientation orientation READ orientation WRITE setOrientation)

public:
  explicit ctkExpandButton(QWidget* parent = nullptr);
  ~ctkExpandButton() override;

  void setMirrorOnExpand(bool mirror);
  bool mirrorOnExpand() const;
  void setOrientation(Qt::Orientation orientation);
  Qt::Orientation orientation() const;

  /// The arrow currently shown.
  Qt::ArrowType currentArrow() const;

  QSize sizeHint() const override;

protected Q_SLOTS:
  void updateIcon();

protected:
  QScopedPointer<ctkExpandButtonPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkExpandButton)
  Q_DISABLE_COPY(ctkExpandButton)
};

#endif
