#ifndef ctkVTKTextPropertyWidget_h
#define ctkVTKTextPropertyWidget_h

#include "CTKVisualizationVTKWidgetsExport.h"

#include <ctkVTKObject.h>

#include <QScopedPointer>
#include <QWidget>

class ctkVTKTextPropertyWidgetPrivate;
class vtkTextProperty;

/// Edits a vtkTextProperty (color, opacity, font family, bold, italic,
/// shadow, size) and holds a text of its own (a vtkTextProperty carries no
/// text). The controls follow the property when it is modified elsewhere;
/// without a property the property controls are disabled.
class CTKVISUALIZATIONVTKWIDGETS_EXPORT ctkVTKTextPropertyWidget : public QWidget
{
  Q_OBJECT
  QVTK_OBJECT
  Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
  Q_PROPERTY(bool showText READ isTextVisible WRITE setTextVisible)
  Q_PROPERTY(QString textLabel READ textLabel WRITE setTextLabel)
  Q_PROPERTY(bool showSize READ isSizeVisible WRITE setSizeVisible)

public:
  typedef QWidget Superclass;
  explicit ctkVTKTextPropertyWidget(QWidget* parent = nullptr);
  ~ctkVTKTextPropertyWidget() override;

  vtkTextProperty* textProperty() const;

  QString text() const;
  bool isTextVisible() const;
  void setTextVisible(bool visible);
  QString textLabel() const;
  void setTextLabel(const QString& label);
  bool isSizeVisible() const;
  void setSizeVisible(bool visible);

public Q_SLOTS:
  /// The edited property (not owned; observed while set).
  void setTextProperty(vtkTextProperty* textProperty);
  void setText(const QString& text);
  void setColor(const QColor& color);
  void setOpacity(double opacity);
  /// "Arial", "Courier" or "Times".
  void setFont(const QString& family);
  void setBold(bool enabled);
  void setItalic(bool enabled);
  void setShadow(bool enabled);
  void setSize(int points);

Q_SIGNALS:
  void textChanged(const QString& text);

protected Q_SLOTS:
  void updateFromTextProperty();

protected:
  QScopedPointer<ctkVTKTextPropertyWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkVTKTextPropertyWidget);
  Q_DISABLE_COPY(ctkVTKTextPropertyWidget);
};

#endif
