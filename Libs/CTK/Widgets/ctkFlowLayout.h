#ifndef ctkFlowLayout_h
#define ctkFlowLayout_h

#include "ctkWidgetsExport.h"

#include <QLayout>
#include <QScopedPointer>

class ctkFlowLayoutPrivate;

/// \brief A layout that places its items in a row and wraps to the next
/// line when the row is full (or in columns, vertically).
class CTKWIDGETS_EXPORT ctkFlowLayout : public QLayout
{
  Q_OBJECT
  Q_PROPERTY(Qt::Orientation orientation READ orientation WRITE setOrientation)
  Q_PROPERTY(Qt::Orientations preferredExpandingDirections READ preferredExpandingDirections WRITE
      setPreferredExpandingDirections)
  Q_PROPERTY(bool alignItems READ alignItems WRITE setAlignItems)
  Q_PROPERTY(int horizontalSpacing READ horizontalSpacing WRITE setHorizontalSpacing)
  Q_PROPERTY(int verticalSpacing READ verticalSpacing WRITE setVerticalSpacing)

public:
  explicit ctkFlowLayout(Qt::Orientation orientation, QWidget* parent = nullptr);
  explicit ctkFlowLayout(QWidget* parent);
  ctkFlowLayout();
  ~ctkFlowLayout() override;

  void setOrientation(Qt::Orientation orientation);
  Qt::Orientation orientation() const;
  void setPreferredExpandingDirections(Qt::Orientations directions);
  Qt::Orientations preferredExpandingDirections() const;
  /// All items take the size of the largest one.
  void setAlignItems(bool align);
  bool alignItems() const;
  int horizontalSpacing() const;
  void setHorizontalSpacing(int spacing);
  int verticalSpacing() const;
  void setVerticalSpacing(int spacing);

  /// Replaces the layout of widget by a flow layout holding the same items
  /// with the same margins; returns it (null when widget has no layout).
  static ctkFlowLayout* replaceLayout(QWidget* widget);

  void addItem(QLayoutItem* item) override;
  Qt::Orientations expandingDirections() const override;
  bool hasHeightForWidth() const override;
  int heightForWidth(int width) const override;
  int count() const override;
  QLayoutItem* itemAt(int index) const override;
  QSize minimumSize() const override;
  void setGeometry(const QRect& rect) override;
  QSize sizeHint() const override;
  QLayoutItem* takeAt(int index) override;

protected:
  QScopedPointer<ctkFlowLayoutPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkFlowLayout)
  Q_DISABLE_COPY(ctkFlowLayout)
};

#endif
