#ifndef qKSDLVolumePropertyNodeWidget_h
#define qKSDLVolumePropertyNodeWidget_h

#include "qTarnelVolumeRenderingModuleWidgetsExport.h"

#include <ctkVTKObject.h>

#include <QScopedPointer>
#include <QWidget>

class qKSDLVolumePropertyNodeWidgetPrivate;
class vtkKSDLNode;
class vtkKSDLVolumePropertyNode;
class vtkVolumeProperty;

/// \brief Editor of the transfer functions of a volume property node: the
/// scalar colour, scalar opacity and gradient opacity charts (with their
/// threshold mode and shading), and for volumes of several components the
/// choice between rendering them together as colours ("RGBA") or
/// independently, with the component the charts show.
///
/// The node is held weakly; the editor follows its volume property when it
/// is replaced or modified.
class QTARNELVOLUMERENDERINGMODULEWIDGETS_EXPORT qKSDLVolumePropertyNodeWidget : public QWidget
{
  Q_OBJECT
  QVTK_OBJECT
  Q_PROPERTY(bool threshold READ hasThreshold WRITE setThreshold)
  Q_PROPERTY(int componentCount READ componentCount WRITE setComponentCount)
  Q_PROPERTY(int currentComponent READ currentComponent WRITE setCurrentComponent NOTIFY componentChanged)

public:
  typedef QWidget Superclass;
  explicit qKSDLVolumePropertyNodeWidget(QWidget* parent = nullptr);
  ~qKSDLVolumePropertyNodeWidget() override;

  /// The editor's volume property.
  vtkVolumeProperty* volumeProperty() const;
  /// Bounds and visible extent of the charts (x min, x max, y min, y max).
  void chartsBounds(double bounds[4]) const;
  void chartsExtent(double extent[4]) const;
  bool hasThreshold() const;
  void setThreshold(bool enable);

public Q_SLOTS:
  /// A node that is not a volume property node counts as none.
  void setKSDLVolumePropertyNode(vtkKSDLNode* node);
  void setKSDLVolumePropertyNode(vtkKSDLVolumePropertyNode* volumePropertyNode);

  void moveAllPoints(double x, double y = 0., bool dontMoveFirstAndLast = false);
  void spreadAllPoints(double factor, bool dontSpreadFirstAndLast = false);

  void setChartsExtent(double extent[2]);
  void setChartsExtent(double min, double max);

  int componentCount() const;
  /// Clamped to 0 to 4.
  void setComponentCount(int count);
  int currentComponent() const;
  /// Clamped to the components; emits nothing.
  void setCurrentComponent(int component);

  /// Writes the radio choice into the volume property.
  void updateIndependentComponents();

Q_SIGNALS:
  void thresholdChanged(bool enabled);
  void volumePropertyChanged();
  void chartsExtentChanged();
  void componentChanged(int component);

protected Q_SLOTS:
  void updateFromVolumePropertyNode();

protected:
  QScopedPointer<qKSDLVolumePropertyNodeWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLVolumePropertyNodeWidget);
  Q_DISABLE_COPY(qKSDLVolumePropertyNodeWidget);
};

#endif
