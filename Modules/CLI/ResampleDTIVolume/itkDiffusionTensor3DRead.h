#ifndef itkDiffusionTensor3DRead_h
#define itkDiffusionTensor3DRead_h

// Reads a tensor volume and its measurement frame. The frame travels in the
// metadata entry "NRRD_measurement frame": a list of three lists, list j
// being column j of the frame (the image of the frame's axis j in world
// coordinates), as the NRRD format stores its measurement frame vectors.

#include <itkDiffusionTensor3D.h>
#include <itkImage.h>
#include <itkImageFileReader.h>
#include <itkMatrix.h>
#include <itkMetaDataObject.h>
#include <itkObject.h>

#include <iostream>
#include <string>
#include <vector>

namespace itk
{
template <typename TData>
class DiffusionTensor3DRead : public Object
{
public:
  ITK_DISALLOW_COPY_AND_MOVE(DiffusionTensor3DRead);

  using Self = DiffusionTensor3DRead;
  using Superclass = Object;
  using Pointer = SmartPointer<Self>;
  using ConstPointer = SmartPointer<const Self>;
  using TensorDataType = DiffusionTensor3D<TData>;
  using DiffusionImageType = Image<TensorDataType, 3>;
  using MatrixType = Matrix<double, 3, 3>;
  using FileReaderType = ImageFileReader<DiffusionImageType>;
  using FrameType = std::vector<std::vector<double>>;

  itkNewMacro(Self);
  itkTypeMacro(DiffusionTensor3DRead, Object);

  virtual MatrixType GetMeasurementFrame() const { return m_MeasurementFrame; }
  virtual void SetNumberOfThreads(unsigned int threads)
  {
    if (threads != m_NumberOfThreads)
    {
      m_NumberOfThreads = threads;
      this->Modified();
    }
  }
  virtual bool GetHasMeasurementFrame() const { return m_HasMeasurementFrame; }

  /// Reads the whole file. 0 on success, -1 with a message on standard
  /// error when it cannot be read as a tensor volume or its measurement
  /// frame is not three columns of three values.
  int Update(const std::string& fileName)
  {
    try
    {
      m_Reader = FileReaderType::New();
      m_Reader->SetFileName(fileName);
      if (m_NumberOfThreads > 0)
      {
        m_Reader->SetNumberOfWorkUnits(m_NumberOfThreads);
      }
      m_Reader->Update();
      const MetaDataDictionary& dictionary = m_Reader->GetMetaDataDictionary();
      for (const std::string& key : dictionary.GetKeys())
      {
        FrameType frame;
        if (key.find("NRRD_measurement frame") == std::string::npos ||
            !ExposeMetaData<FrameType>(dictionary, key, frame))
        {
          continue;
        }
        if (frame.size() < 3 || frame[0].size() < 3 || frame[1].size() < 3 || frame[2].size() < 3)
        {
          itkExceptionMacro(<< "The measurement frame of " << fileName << " is not three columns of three values");
        }
        for (unsigned int i = 0; i < 3; ++i)
        {
          for (unsigned int j = 0; j < 3; ++j)
          {
            m_MeasurementFrame[i][j] = frame[j][i];
          }
        }
        m_HasMeasurementFrame = true;
      }
    }
    catch (ExceptionObject& exception)
    {
      std::cerr << "DiffusionTensor3DRead::Load:  exception caught!" << std::endl;
      std::cerr << exception << std::endl;
      m_Reader = nullptr;
      return -1;
    }
    return 0;
  }

  /// The volume read (null before a successful Update).
  DiffusionImageType* GetOutput() { return m_Reader ? m_Reader->GetOutput() : nullptr; }
  /// The metadata of the file read.
  const MetaDataDictionary& GetMetaDataDictionary() const
  {
    static const MetaDataDictionary empty;
    return m_Reader ? m_Reader->GetMetaDataDictionary() : empty;
  }

protected:
  DiffusionTensor3DRead() { m_MeasurementFrame.SetIdentity(); }
  ~DiffusionTensor3DRead() override = default;

private:
  typename FileReaderType::Pointer m_Reader;
  MatrixType m_MeasurementFrame;
  unsigned int m_NumberOfThreads = 0;
  bool m_HasMeasurementFrame = false;
};
} // namespace itk

#endif
