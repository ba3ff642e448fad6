#ifndef ctkVTKPropertyWidget_h
#define ctkVTKPropertyWidget_h

#include "CTKVisualizationVTKWidgetsExport.h"

#include <ctkVTKObject.h>

#include <QScopedPointer>
#include <QWidget>

class ctkVTKPropertyWidgetPrivate;
class ctkVTKSurfaceMaterialPropertyWidget;
class vtkProperty;

/// Edits every setting of a vtkProperty: representation, point size, line
/// width, face culling, edges, lighting and shading, and the surface material
/// (color, opacity, interpolation, ambient, diffuse, specular, power, and
/// metallic and roughness for PBR). The controls follow the property when it
/// is modified elsewhere; without a property the widget is disabled.
class CTKVISUALIZATIONVTKWIDGETS_EXPORT ctkVTKPropertyWidget : public QWidget
{
  Q_OBJECT
  QVTK_OBJECT

public:
  typedef QWidget Superclass;
  explicit ctkVTKPropertyWidget(QWidget* parent = nullptr);
  ~ctkVTKPropertyWidget() override;

  using QWidget::property;
  using QWidget::setProperty;
  vtkProperty* property() const;

  /// The material part of the editor.
  ctkVTKSurfaceMaterialPropertyWidget* materialPropertyWidget() const;

public Q_SLOTS:
  /// The edited property (not owned; observed while set).
  void setProperty(vtkProperty* property);

  /// VTK_POINTS, VTK_WIREFRAME or VTK_SURFACE.
  void setRepresentation(int representation);
  void setPointSize(double size);
  void setLineWidth(double width);
  void setFrontfaceCulling(bool enabled);
  void setEdgeVisibility(bool visible);
  void setEdgeColor(const QColor& color);
  void setLighting(bool enabled);
  void setShading(bool enabled);

protected Q_SLOTS:
  void updateFromProperty();

protected:
  QScopedPointer<ctkVTKPropertyWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkVTKPropertyWidget);
  Q_DISABLE_COPY(ctkVTKPropertyWidget);
};

#endif
