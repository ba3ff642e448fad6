#ifndef itkDiffusionTensor3DWrite_h
#define itkDiffusionTensor3DWrite_h

// Writes a tensor volume with a metadata dictionary whose measurement
// frame entry, when it has one, is replaced by a given frame (written
// column by column, as it is read). The file is written beside the target
// and moves over it only once complete.

#include "TarnelCLIOutputFile.h"

#include <itkDiffusionTensor3D.h>
#include <itkImage.h>
#include <itkImageFileWriter.h>
#include <itkMatrix.h>
#include <itkMetaDataObject.h>
#include <itkObject.h>

#include <iostream>
#include <string>
#include <vector>

namespace itk
{
template <typename TData>
class DiffusionTensor3DWrite : public Object
{
public:
  ITK_DISALLOW_COPY_AND_MOVE(DiffusionTensor3DWrite);

  using Self = DiffusionTensor3DWrite;
  using Superclass = Object;
  using Pointer = SmartPointer<Self>;
  using ConstPointer = SmartPointer<const Self>;
  using TensorDataType = DiffusionTensor3D<TData>;
  using DiffusionImageType = Image<TensorDataType, 3>;
  using MatrixType = Matrix<double, 3, 3>;
  using FrameType = std::vector<std::vector<double>>;

  itkNewMacro(Self);
  itkTypeMacro(DiffusionTensor3DWrite, Object);

  virtual void SetInput(DiffusionImageType* input)
  {
    if (m_Input.GetPointer() != input)
    {
      m_Input = input;
      this->Modified();
    }
  }
  virtual void SetNumberOfThreads(unsigned int threads)
  {
    if (threads != m_NumberOfThreads)
    {
      m_NumberOfThreads = threads;
      this->Modified();
    }
  }
  void SetMetaDataDictionary(const MetaDataDictionary& dictionary)
  {
    m_MetaDataDictionary = dictionary;
    this->Modified();
  }
  /// Replaces every measurement frame entry of the dictionary (none is
  /// added to a dictionary without one).
  void SetMeasurementFrame(const MatrixType& frame)
  {
    for (const std::string& key : m_MetaDataDictionary.GetKeys())
    {
      FrameType old;
      if (key.find("NRRD_measurement frame") == std::string::npos ||
          !ExposeMetaData<FrameType>(m_MetaDataDictionary, key, old))
      {
        continue;
      }
      FrameType columns(3, std::vector<double>(3));
      for (unsigned int j = 0; j < 3; ++j)
      {
        for (unsigned int i = 0; i < 3; ++i)
        {
          columns[j][i] = frame[i][j];
        }
      }
      EncapsulateMetaData<FrameType>(m_MetaDataDictionary, key, columns);
    }
    this->Modified();
  }

  /// 0 when the file was written whole, -1 with a message on standard error
  /// otherwise (the target then keeps what it held).
  int Update(const std::string& fileName)
  {
    try
    {
      if (!m_Input)
      {
        itkExceptionMacro(<< "No tensor volume to write");
      }
      m_Input->SetMetaDataDictionary(m_MetaDataDictionary);
      using WriterType = ImageFileWriter<DiffusionImageType>;
      typename WriterType::Pointer writer = WriterType::New();
      writer->SetInput(m_Input);
      if (m_NumberOfThreads > 0)
      {
        writer->SetNumberOfWorkUnits(m_NumberOfThreads);
      }
      tarnel_cli::WriteOutput(writer.GetPointer(), fileName);
    }
    catch (ExceptionObject& exception)
    {
      std::cerr << "DiffusionTensor3DWrite::Write: exception caught !" << std::endl;
      std::cerr << exception << std::endl;
      return -1;
    }
    return 0;
  }

protected:
  DiffusionTensor3DWrite() = default;
  ~DiffusionTensor3DWrite() override = default;

private:
  typename DiffusionImageType::Pointer m_Input;
  unsigned int m_NumberOfThreads = 0;
  MetaDataDictionary m_MetaDataDictionary;
};
} // namespace itk

#endif
