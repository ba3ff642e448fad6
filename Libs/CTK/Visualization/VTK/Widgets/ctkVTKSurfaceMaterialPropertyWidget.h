#ifndef ctkVTKSurfaceMaterialPropertyWidget_h
#define ctkVTKSurfaceMaterialPropertyWidget_h

#include "CTKVisualizationVTKWidgetsExport.h"

#include <ctkVTKObject.h>

#include <QColor>
#include <QScopedPointer>
#include <QWidget>

class ctkVTKSurfaceMaterialPropertyWidgetPrivate;
class vtkProperty;

/// Edits the surface material of a vtkProperty: color, opacity, backface
/// culling, interpolation (flat, Gouraud, Phong, PBR), ambient, diffuse,
/// specular, specular power, and metallic and roughness for PBR. The controls
/// follow the property when it is modified elsewhere. Without a property the
/// widget is disabled.
class CTKVISUALIZATIONVTKWIDGETS_EXPORT ctkVTKSurfaceMaterialPropertyWidget : public QWidget
{
  Q_OBJECT
  QVTK_OBJECT
  Q_PROPERTY(bool colorVisible READ isColorVisible WRITE setColorVisible)
  Q_PROPERTY(bool opacityVisible READ isOpacityVisible WRITE setOpacityVisible)
  Q_PROPERTY(bool backfaceCullingVisible READ isBackfaceCullingVisible WRITE setBackfaceCullingVisible)
  Q_PROPERTY(bool interpolationModeVisible READ isInterpolationModeVisible WRITE setInterpolationModeVisible)

public:
  typedef QWidget Superclass;
  explicit ctkVTKSurfaceMaterialPropertyWidget(QWidget* parent = nullptr);
  ~ctkVTKSurfaceMaterialPropertyWidget() override;

  using QWidget::property;
  using QWidget::setProperty;
  vtkProperty* property() const;

  bool isColorVisible() const;
  void setColorVisible(bool visible);
  bool isOpacityVisible() const;
  void setOpacityVisible(bool visible);
  bool isBackfaceCullingVisible() const;
  void setBackfaceCullingVisible(bool visible);
  bool isInterpolationModeVisible() const;
  void setInterpolationModeVisible(bool visible);

public Q_SLOTS:
  /// The edited property (not owned; observed while set).
  void setProperty(vtkProperty* property);

  void setColor(const QColor& color);
  void setOpacity(double opacity);
  void setBackfaceCulling(bool enabled);
  /// VTK_FLAT, VTK_GOURAUD, VTK_PHONG or VTK_PBR.
  void setInterpolationMode(int mode);
  void setAmbient(double value);
  void setDiffuse(double value);
  void setSpecular(double value);
  void setSpecularPower(double value);
  void setMetallic(double value);
  void setRoughness(double value);

protected Q_SLOTS:
  void updateFromProperty();

protected:
  QScopedPointer<ctkVTKSurfaceMaterialPropertyWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkVTKSurfaceMaterialPropertyWidget);
  Q_DISABLE_COPY(ctkVTKSurfaceMaterialPropertyWidget);
};

#endif
