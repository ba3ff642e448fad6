#ifndef GANTROLBFGSBOptimizerv4_h
#define GANTROLBFGSBOptimizerv4_h

#include <itkLBFGSBOptimizerv4.h>
#include <itkObjectFactory.h>

namespace itk
{
/// The bounded quasi-Newton optimiser of the B-spline stage. It works
/// without parameter scales: the unit scales the registration method sets
/// on every run are taken without a word (the toolkit's own class warns
/// that it does not support scaling each time, which the application's
/// error log showed as a fault of the user's registration). Scales other
/// than one are still refused, with the toolkit's warning, and replaced by
/// ones.
class GANTROLBFGSBOptimizerv4 : public LBFGSBOptimizerv4
{
public:
  ITK_DISALLOW_COPY_AND_MOVE(GANTROLBFGSBOptimizerv4);

  using Self = GANTROLBFGSBOptimizerv4;
  using Superclass = LBFGSBOptimizerv4;
  using Pointer = SmartPointer<Self>;
  using ConstPointer = SmartPointer<const Self>;

  itkNewMacro(Self);
  itkTypeMacro(GANTROLBFGSBOptimizerv4, LBFGSBOptimizerv4);

  void SetScales(const ScalesType& scales) override
  {
    for (unsigned int i = 0; i < scales.Size(); ++i)
    {
      if (scales[i] != NumericTraits<typename ScalesType::ValueType>::OneValue())
      {
        Superclass::SetScales(scales);
        return;
      }
    }
    this->m_Scales = scales;
    this->m_ScalesAreIdentity = true;
    this->Modified();
  }

protected:
  GANTROLBFGSBOptimizerv4() = default;
  ~GANTROLBFGSBOptimizerv4() override = default;
};
} // namespace itk

#endif
