#include "vtkQuickFitCornerAnnotation.h"

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkObjectFactory.h>
#include <vtkTextMapper.h>
#include <vtkTextProperty.h>
#include <vtkViewport.h>

#include <algorithm>
#include <cmath>

vtkStandardNewMacro(vtkQuickFitCornerAnnotation);

//----------------------------------------------------------------------------
vtkQuickFitCornerAnnotation::vtkQuickFitCornerAnnotation()
{
  // The fitting sets its trial sizes on every text's property; the first
  // one's tells which sizes it tried.
  vtkNew<vtkCallbackCommand> callback;
  callback->SetCallback(&vtkQuickFitCornerAnnotation::OnFontSizeSet);
  callback->SetClientData(this);
  this->ObserverTag = this->TextMapper[0]->GetTextProperty()->AddObserver(vtkCommand::ModifiedEvent, callback);
}

//----------------------------------------------------------------------------
vtkQuickFitCornerAnnotation::~vtkQuickFitCornerAnnotation()
{
  this->TextMapper[0]->GetTextProperty()->RemoveObserver(this->ObserverTag);
}

//----------------------------------------------------------------------------
void vtkQuickFitCornerAnnotation::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "FittedFontSize: " << this->FittedFontSize << "\n";
}

//----------------------------------------------------------------------------
void vtkQuickFitCornerAnnotation::OnFontSizeSet(vtkObject* caller, unsigned long, void* self, void*)
{
  auto* annotation = static_cast<vtkQuickFitCornerAnnotation*>(self);
  if (!annotation->Recording)
  {
    return;
  }
  annotation->SizesTried[0] = annotation->SizesTried[1];
  annotation->SizesTried[1] = static_cast<vtkTextProperty*>(caller)->GetFontSize();
  ++annotation->NumberOfSizesTried;
}

//----------------------------------------------------------------------------
bool vtkQuickFitCornerAnnotation::HasText() const
{
  for (int i = 0; i < NumTextPositions; ++i)
  {
    if (this->CornerText[i] && this->CornerText[i][0])
    {
      return true;
    }
  }
  return false;
}

//----------------------------------------------------------------------------
bool vtkQuickFitCornerAnnotation::WillFit(vtkViewport* viewport)
{
  const int* size = viewport ? viewport->GetSize() : nullptr;
  if (!size || size[0] <= 0 || size[1] <= 0 || !this->HasText())
  {
    return false;
  }
  const vtkMTimeType built = this->BuildTime.GetMTime();
  return this->GetMTime() > built || (this->TextProperty && this->TextProperty->GetMTime() > built) ||
         size[0] != this->LastSize[0] || size[1] != this->LastSize[1];
}

//----------------------------------------------------------------------------
int vtkQuickFitCornerAnnotation::StartingFontSize(int viewportHeight) const
{
  if (this->FittedFontSize > 0)
  {
    return this->FittedFontSize;
  }
  // Not fitted yet: a line height limit bounds the size (at the toolkit's
  // 72 dots per inch a font's size in points is about its line height in
  // pixels), which short texts reach.
  if (this->MaximumLineHeight < 1.0)
  {
    return std::max(1, static_cast<int>(std::lround(this->MaximumLineHeight * viewportHeight)));
  }
  return 0;
}

//----------------------------------------------------------------------------
void vtkQuickFitCornerAnnotation::SetDrawnFontSize(int size)
{
  for (int i = 0; i < NumTextPositions; ++i)
  {
    this->TextMapper[i]->GetTextProperty()->SetFontSize(size);
  }
}

//----------------------------------------------------------------------------
int vtkQuickFitCornerAnnotation::RenderOpaqueGeometry(vtkViewport* viewport)
{
  const int drawn = this->TextMapper[0]->GetTextProperty()->GetFontSize();
  // The fitting starts from the size the texts are drawn at: when it is
  // about to fit, it starts from a closer guess instead.
  const bool fits = this->WillFit(viewport);
  const int start = fits ? this->StartingFontSize(viewport->GetSize()[1]) : 0;
  const bool started = start > 0 && start != drawn;
  if (started)
  {
    this->SetDrawnFontSize(start);
  }

  this->Recording = true;
  this->NumberOfSizesTried = 0;
  const int result = this->Superclass::RenderOpaqueGeometry(viewport);
  this->Recording = false;

  if (started && this->NumberOfSizesTried == 0)
  {
    // It did not fit after all (no size tried): the texts are drawn at the
    // size they had.
    this->SetDrawnFontSize(drawn);
  }
  else if (this->NumberOfSizesTried >= 2)
  {
    // The fitting ends by setting the size it draws at, the fitted size
    // scaled; the size it tried before that is the fitted size (or the
    // first size past it).
    this->FittedFontSize = this->SizesTried[0];
  }
  return result;
}
