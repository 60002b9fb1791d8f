/*
 * Connects the framework's calls to the processor state. Construction and re-initialisation hand
 * the state and settings to the set-up functions, and re-initialisation also reports zero latency.
 * A reset re-initialises only when the rate or block size changed, and it does so under the same
 * lock that each audio block holds while it runs.
 */
#include "core/VANTOnogpu.h"

#include "core/HostIdentification.h"
#include "dsp/CrossoverMonitor.h"
#include "dsp/ProcessorRequests.h"
#include "dsp/ProcessorSetup.h"

// The plug-in's processing calls: they take the processing lock, read what
// the framework knows (rate, block size, latency, host) and run the processor.

void VANTOnogpu::InitDSPOnConstruction() {
  InitProcessorOnConstruction(processorState, settings);
}

void VANTOnogpu::InitDSP() {
  ReinitProcessor(processorState, settings);
  desiredLatency = 0;
  if (GetLatency() != 0) ReportLatency(0);
}

void VANTOnogpu::ResetProcessing() {
  std::lock_guard<std::mutex> lock(processingLock);
  if (TakeChangedRateAndBlockSize(processorState, GetSampleRate(), GetBlockSize())) InitDSP();
}

void VANTOnogpu::ReportLatency(int latency) {
  if (GetHost() == kHostUninit) return;
  SetLatency(latency);
}

void VANTOnogpu::ProcessAudioBlock(double** inputs, double** outputs, int nFrames) {
  std::lock_guard<std::mutex> lock(processingLock);
  const int host = GetHost();
  // Only under Pro Tools is the latency set from the block call, and only when it differs from
  // desiredLatency.
  if (host == kHostProTools && desiredLatency != GetLatency()) SetLatency(desiredLatency);
  const int nIn = NInChansConnected();
  const int nOut = NOutChansConnected();
  // With no connected input or no connected output, nothing here writes the outputs.
  if (nIn >= 1 && nOut >= 1)
    ProcessCrossoverMonitor(processorState, settings, host, inputs, outputs, nFrames, nIn, nOut);
}
