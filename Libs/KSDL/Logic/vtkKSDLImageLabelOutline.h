#ifndef vtkKSDLImageLabelOutline_h
#define vtkKSDLImageLabelOutline_h

#include "KSDLLogicExport.h"

#include <vtkSimpleImageToImageFilter.h>

/// \brief Keeps only the edges of labelled regions of an image: a pixel keeps
/// its label when one of its four in-plane neighbours holds another value
/// (or lies outside the image), otherwise it becomes the background value.
class KSDLLOGIC_EXPORT vtkKSDLImageLabelOutline : public vtkSimpleImageToImageFilter
{
public:
  static vtkKSDLImageLabelOutline* New();
  vtkTypeMacro(vtkKSDLImageLabelOutline, vtkSimpleImageToImageFilter);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// Value of pixels inside regions and of the background (0).
  vtkGetMacro(Background, double);
  vtkSetMacro(Background, double);

protected:
  vtkKSDLImageLabelOutline();
  ~vtkKSDLImageLabelOutline() override;

  void SimpleExecute(vtkImageData* input, vtkImageData* output) override;

  double Background = 0.0;

private:
  vtkKSDLImageLabelOutline(const vtkKSDLImageLabelOutline&) = delete;
  void operator=(const vtkKSDLImageLabelOutline&) = delete;
};

#endif
