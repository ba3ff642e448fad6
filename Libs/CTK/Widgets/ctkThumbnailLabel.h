/*
 * Declares a widget that shows a pixmap with a caption and reports mouse selection. Its state
 * lives behind d_ptr in a class defined in the .cxx, and the properties map to the getters and
 * setters. Painting, resizing and mouse input arrive through the overridden event handlers, while
 * the size hints tell layouts how much room to give.
 */
#ifndef ctkThumbnailLabel_h
#define ctkThumbnailLabel_h

#include "ctkWidgetsExport.h"

#include <QColor>
#include <QPixmap>
#include <QWidget>
#include <QScopedPointer>

class ctkThumbnailLabelPrivate;

/// \brief A picture scaled to fit, with a caption, that can be selected.
class CTKWIDGETS_EXPORT ctkThumbnailLabel : public QWidget
{
  Q_OBJECT
  Q_PROPERTY(QString text READ text WRITE setText)
  Q_PROPERTY(Qt::Alignment textPosition READ textPosition WRITE setTextPosition)
  Q_PROPERTY(QPixmap pixmap READ pixmap WRITE setPixmap)
  Q_PROPERTY(Qt::TransformationMode transformationMode READ transformationMode WRITE setTransformationMode)
  Q_PROPERTY(bool selected READ isSelected WRITE setSelected)
  Q_PROPERTY(QColor selectedColor READ selectedColor WRITE setSelectedColor)

public:
  explicit ctkThumbnailLabel(QWidget* parent = nullptr);
  // Defined in the .cxx, where ctkThumbnailLabelPrivate is complete, as QScopedPointer needs the
  // full type to delete it.
  ~ctkThumbnailLabel() override;

  void setText(const QString& text);
  QString text() const;
  /// Where the caption goes around the picture (AlignTop, AlignBottom,
  /// AlignLeft, AlignRight or AlignCenter for over it).
  void setTextPosition(const Qt::Alignment& alignment);
  Qt::Alignment textPosition() const;
  void setPixmap(const QPixmap& pixmap);
  QPixmap pixmap() const;
  Qt::TransformationMode transformationMode() const;
  void setTransformationMode(Qt::TransformationMode mode);
  void setSelected(bool selected);
  bool isSelected() const;
  // A fully transparent colour hides the frame while isSelected() stays true.
  void setSelectedColor(const QColor& color);
  QColor selectedColor() const;

  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;
  int heightForWidth(int width) const override;

Q_SIGNALS:
  // Emitted on a mouse press, even if already selected, but not by setSelected().
  void selected(const ctkThumbnailLabel& widget);
  void doubleClicked(const ctkThumbnailLabel& widget);

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

  QScopedPointer<ctkThumbnailLabelPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkThumbnailLabel)
  Q_DISABLE_COPY(ctkThumbnailLabel)
};

#endif
