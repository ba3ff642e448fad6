#ifndef qTarnelDTISliceDisplayWidget_h
#define qTarnelDTISliceDisplayWidget_h

#include "qTarnelVolumesModuleWidgetsExport.h"

#include <qTarnelWidget.h>

#include <QScopedPointer>

class qTarnelDTISliceDisplayWidgetPrivate;
class vtkKSDLDiffusionTensorDisplayPropertiesNode;
class vtkKSDLDiffusionTensorVolumeSliceDisplayNode;
class vtkKSDLNode;

/// \brief Edits the tensor glyphs one slice view draws: visibility, opacity,
/// colouring (invariant, colour table, scalar range), shape, size, spacing
/// and, for lines and tubes, the eigenvector followed. The values live in
/// the slice glyph display node and in the glyph properties node it
/// references; the widget observes both.
class QTARNELVOLUMESMODULEWIDGETS_EXPORT qTarnelDTISliceDisplayWidget : public qTarnelWidget
{
  Q_OBJECT
  Q_PROPERTY(bool visibilityHidden READ isVisibilityHidden WRITE setVisibilityHidden)
public:
  typedef qTarnelWidget Superclass;
  explicit qTarnelDTISliceDisplayWidget(QWidget* parent = nullptr);
  ~qTarnelDTISliceDisplayWidget() override;

  /// The edited slice glyph display node (null when none).
  vtkKSDLDiffusionTensorVolumeSliceDisplayNode* displayNode() const;
  /// Its glyph properties node (null without a display node or properties).
  vtkKSDLDiffusionTensorDisplayPropertiesNode* displayPropertiesNode() const;

  bool isVisibilityHidden() const;
  /// Hides or shows the visibility row (a panel that switches the glyphs
  /// per view hides it).
  void setVisibilityHidden(bool hide);

public Q_SLOTS:
  void setKSDLDTISliceDisplayNode(vtkKSDLDiffusionTensorVolumeSliceDisplayNode* displayNode);
  void setKSDLDTISliceDisplayNode(vtkKSDLNode* displayNode);
  void setColorGlyphBy(int scalarInvariant);
  void setColorMap(vtkKSDLNode* colorNode);
  void setOpacity(double opacity);
  void setVisibility(bool visible);
  void setManualScalarRange(bool manual);
  void setScalarRange(double minimum, double maximum);
  void setGlyphGeometry(int geometry);
  void setGlyphScaleFactor(double scaleFactor);
  void setGlyphSpacing(double spacing);
  void setGlyphEigenVector(int index);

protected Q_SLOTS:
  void updateWidgetFromKSDL();

protected:
  QScopedPointer<qTarnelDTISliceDisplayWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelDTISliceDisplayWidget);
  Q_DISABLE_COPY(qTarnelDTISliceDisplayWidget);
};

#endif
