#ifndef vtkKSDLImageSliceCompositor_h
#define vtkKSDLImageSliceCompositor_h

#include "KSDLLogicExport.h"

#include <vtkImageAlgorithm.h>

/// \brief Blends the RGBA images of a slice view's layers into one RGBA image.
///
/// Input 0: background, 1: foreground, 2: label map (each optional, unsigned
/// char RGBA of the same extent). With a = foreground opacity times the
/// foreground pixel's alpha:
/// - Alpha: background * (1 - a) + foreground * a;
/// - ReverseAlpha: the background over the foreground, with weight
///   (1 - foreground opacity) times the background alpha;
/// - Add / Subtract: background + / - foreground * a, clamped to 0-255.
/// The label map then goes over the result by alpha blending with the label
/// opacity; a background alone passes through unchanged. With ClipToBackground, foreground and label map show only
/// inside the background volume: input 3 (optional, vtkImageStencilData) tells which pixels lie inside it, whatever
/// colour they get (a label map's transparent label 0 is inside); without it, where the background pixel is not
/// transparent. The output alpha is the largest layer alpha.
class KSDLLOGIC_EXPORT vtkKSDLImageSliceCompositor : public vtkImageAlgorithm
{
public:
  static vtkKSDLImageSliceCompositor* New();
  vtkTypeMacro(vtkKSDLImageSliceCompositor, vtkImageAlgorithm);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// The input port of the background volume's stencil.
  static constexpr int BackgroundStencilPort = 3;

  enum Modes
  {
    Alpha = 0,
    ReverseAlpha,
    Add,
    Subtract
  };

  vtkGetMacro(Compositing, int);
  vtkSetClampMacro(Compositing, int, Alpha, Subtract);
  vtkGetMacro(ForegroundOpacity, double);
  vtkSetClampMacro(ForegroundOpacity, double, 0.0, 1.0);
  vtkGetMacro(LabelOpacity, double);
  vtkSetClampMacro(LabelOpacity, double, 0.0, 1.0);
  vtkGetMacro(ClipToBackground, bool);
  vtkSetMacro(ClipToBackground, bool);

  /// Output extent when no input is connected (the view's pixels).
  vtkSetVector6Macro(EmptyExtent, int);
  vtkGetVector6Macro(EmptyExtent, int);

protected:
  vtkKSDLImageSliceCompositor();
  ~vtkKSDLImageSliceCompositor() override;

  int FillInputPortInformation(int port, vtkInformation* info) override;
  int RequestInformation(vtkInformation*, vtkInformationVector**, vtkInformationVector*) override;
  int RequestUpdateExtent(vtkInformation*, vtkInformationVector**, vtkInformationVector*) override;
  int RequestData(vtkInformation*, vtkInformationVector**, vtkInformationVector*) override;

  int Compositing = Alpha;
  double ForegroundOpacity = 0.0;
  double LabelOpacity = 1.0;
  bool ClipToBackground = true;
  int EmptyExtent[6] = { 0, 0, 0, 0, 0, 0 };

private:
  vtkKSDLImageSliceCompositor(const vtkKSDLImageSliceCompositor&) = delete;
  void operator=(const vtkKSDLImageSliceCompositor&) = delete;
};

#endif
