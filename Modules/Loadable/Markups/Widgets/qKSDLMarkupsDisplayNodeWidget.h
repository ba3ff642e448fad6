#ifndef qKSDLMarkupsDisplayNodeWidget_h
#define qKSDLMarkupsDisplayNodeWidget_h

#include "qTarnelMarkupsModuleWidgetsExport.h"

#include <qKSDLWidget.h>

#include <vtkKSDLDisplayNode.h>

#include <ctkVTKObject.h>

#include <QColor>
#include <QScopedPointer>

class qKSDLMarkupsDisplayNodeWidgetPrivate;
class vtkKSDLMarkupsDisplayNode;
class vtkKSDLMarkupsNode;
class vtkKSDLNode;
class vtkKSDLScene;
class vtkKSDLSelectionNode;

/// \brief Editor of a markups display node: visibility and opacity, glyph and
/// text size, colours, glyph type, line thickness, outline and fill, labels,
/// text style, placement mode and occluded display, the projection into
/// slice views, direction markers, interaction handles and scalar colouring.
/// Every change is written into the node at once; the node's modified event
/// brings the widget back in step.
class QTARNELMARKUPSMODULEWIDGETS_EXPORT qKSDLMarkupsDisplayNodeWidget : public qKSDLWidget
{
  Q_OBJECT
  QVTK_OBJECT

public:
  typedef qKSDLWidget Superclass;
  qKSDLMarkupsDisplayNodeWidget(QWidget* parent = nullptr);
  ~qKSDLMarkupsDisplayNodeWidget() override;

  vtkKSDLMarkupsDisplayNode* ksdlMarkupsDisplayNode();
  bool visibility() const;
  bool glyphSizeIsAbsolute() const;
  bool curveLineSizeIsAbsolute() const;
  bool propertiesLabelVisibility() const;
  bool pointLabelsVisibility() const;

Q_SIGNALS:
  void displayNodeChanged();
  void scalarRangeModeValueChanged(vtkKSDLDisplayNode::ScalarRangeFlagType value);

public Q_SLOTS:
  void setKSDLMarkupsDisplayNode(vtkKSDLMarkupsDisplayNode* node);
  void setKSDLMarkupsDisplayNode(vtkKSDLNode* node);
  void setKSDLMarkupsNode(vtkKSDLMarkupsNode* node);
  void setKSDLMarkupsNode(vtkKSDLNode* node);
  void setVisibility(bool);
  void setGlyphSizeIsAbsolute(bool absolute);
  void setCurveLineSizeIsAbsolute(bool absolute);
  void setPropertiesLabelVisibility(bool visible);
  void setPointLabelsVisibility(bool visible);
  void setFillVisibility(bool);
  void setOutlineVisibility(bool);
  void onFillOpacitySliderWidgetChanged(double opacity);
  void onOutlineOpacitySliderWidgetChanged(double opacity);
  void setOccludedVisibility(bool);
  void setOccludedOpacity(double);
  void setLineDirectionVisibility(bool visible);
  void onLineDirectionMarkerScaleChanged(double value);
  void onLineDirectionMarkerSpacingScaleChanged(double value);
  void setLineDirectionVisibility3D(bool visible);
  void setLineDirectionVisibility2D(bool visible);
  void setLineDirectionMarkerReversed(bool reversed);
  void setLineSliceIntersectionPointVisibility(bool visible);
  /// Raises the maxima of the glyph and text scale sliders (never lowers them).
  void setMaximumMarkupsScale(double maxScale);
  /// Raises the maximum of the glyph size slider.
  void setMaximumMarkupsSize(double maxSize);

protected Q_SLOTS:
  void updateWidgetFromKSDL();
  vtkKSDLSelectionNode* getSelectionNode(vtkKSDLScene* scene);
  void onSelectedColorPickerButtonChanged(QColor qcolor);
  void onUnselectedColorPickerButtonChanged(QColor qcolor);
  void onActiveColorPickerButtonChanged(QColor qcolor);
  void onGlyphTypeComboBoxChanged(QString value);
  void onGlyphScaleSliderWidgetChanged(double value);
  void onGlyphSizeSliderWidgetChanged(double value);
  void onCurveLineThicknessSliderWidgetChanged(double percentValue);
  void onCurveLineDiameterSliderWidgetChanged(double value);
  void onTextScaleSliderWidgetChanged(double value);
  void onOpacitySliderWidgetChanged(double value);
  void onSnapModeWidgetChanged();
  void onTextPropertyWidgetsChanged();
  void onInteractionCheckBoxChanged(int state);

protected:
  QScopedPointer<qKSDLMarkupsDisplayNodeWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLMarkupsDisplayNodeWidget);
  Q_DISABLE_COPY(qKSDLMarkupsDisplayNodeWidget);
};

#endif
