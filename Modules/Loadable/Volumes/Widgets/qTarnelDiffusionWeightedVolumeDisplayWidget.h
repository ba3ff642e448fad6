#ifndef qTarnelDiffusionWeightedVolumeDisplayWidget_h
#define qTarnelDiffusionWeightedVolumeDisplayWidget_h

#include "qTarnelVolumesModuleWidgetsExport.h"

#include <qTarnelWidget.h>

#include <QScopedPointer>

class qTarnelDiffusionWeightedVolumeDisplayWidgetPrivate;
class vtkKSDLDiffusionWeightedVolumeDisplayNode;
class vtkKSDLDiffusionWeightedVolumeNode;
class vtkKSDLNode;

/// \brief Edits how a diffusion-weighted volume is drawn: the component the
/// slice views show, and, through an embedded scalar volume display widget,
/// how that component is mapped to colours.
class QTARNELVOLUMESMODULEWIDGETS_EXPORT qTarnelDiffusionWeightedVolumeDisplayWidget : public qTarnelWidget
{
  Q_OBJECT
public:
  typedef qTarnelWidget Superclass;
  explicit qTarnelDiffusionWeightedVolumeDisplayWidget(QWidget* parent = nullptr);
  ~qTarnelDiffusionWeightedVolumeDisplayWidget() override;

  vtkKSDLDiffusionWeightedVolumeNode* volumeNode() const;
  /// The diffusion-weighted display node of the volume (null otherwise).
  vtkKSDLDiffusionWeightedVolumeDisplayNode* volumeDisplayNode() const;

public Q_SLOTS:
  void setKSDLVolumeNode(vtkKSDLDiffusionWeightedVolumeNode* volumeNode);
  void setKSDLVolumeNode(vtkKSDLNode* node);
  void setDWIComponent(int component);

protected Q_SLOTS:
  void updateWidgetFromVolumeNode();
  void updateWidgetFromDisplayNode();

protected:
  QScopedPointer<qTarnelDiffusionWeightedVolumeDisplayWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelDiffusionWeightedVolumeDisplayWidget);
  Q_DISABLE_COPY(qTarnelDiffusionWeightedVolumeDisplayWidget);
};

#endif
