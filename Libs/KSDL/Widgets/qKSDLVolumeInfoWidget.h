#ifndef qKSDLVolumeInfoWidget_h
#define qKSDLVolumeInfoWidget_h

#include "qKSDLWidget.h"

#include <ctkVTKObject.h>

class QListWidgetItem;
class vtkKSDLNode;
class vtkKSDLVolumeNode;
class qKSDLVolumeInfoWidgetPrivate;

/// \brief Geometry and scalar layout of a volume node: dimensions, spacing,
/// origin, IJK to RAS directions, centring, scan order, scalar components
/// and type, scalar range, volume type, file name and window/level presets.
///
/// Spacing, origin, centring, scan order and the preset are edited back
/// into the node. Showing a node writes nothing back: values the editors
/// round for display stay as the node has them.
class QKSDLWIDGETS_EXPORT qKSDLVolumeInfoWidget : public qKSDLWidget
{
  Q_OBJECT
  QVTK_OBJECT
  Q_PROPERTY(bool dataTypeEditable READ isDataTypeEditable WRITE setDataTypeEditable)

public:
  typedef qKSDLWidget Superclass;
  explicit qKSDLVolumeInfoWidget(QWidget* parent = nullptr);
  ~qKSDLVolumeInfoWidget() override;

  vtkKSDLVolumeNode* volumeNode() const;
  /// The node's centred state; true without a node.
  bool isCentered() const;

  bool isDataTypeEditable() const;

public Q_SLOTS:
  void setVolumeNode(vtkKSDLVolumeNode* node);
  /// A node that is not a volume counts as none.
  void setVolumeNode(vtkKSDLNode* node);
  /// Shows the scan order, number of scalars and scalar type editors
  /// instead of their value labels.
  void setDataTypeEditable(bool enable);

  void setImageSpacing(double* spacing);
  void setImageOrigin(double* origin);
  /// Centres the volume on the origin through a parent transform.
  void center();
  void setScanOrder(int index);
  void setNumberOfScalars(int number);
  void setScalarType(int index);
  void setWindowLevelFromPreset(QListWidgetItem* presetItem);

protected Q_SLOTS:
  void updateWidgetFromKSDL();
  void updateWidgetFromKSDLDisplayNode();

protected:
  QScopedPointer<qKSDLVolumeInfoWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLVolumeInfoWidget);
  Q_DISABLE_COPY(qKSDLVolumeInfoWidget);
};

#endif
