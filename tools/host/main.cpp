// vanto-host: loads a VST 3, VST 2.4 or CLAP plug-in through its binary entry, the
// way a DAW does, processes sound files through it and drives its editor
// headless. See UsageText.

#include "tools/host/AudioCompare.h"
#include "tools/host/CommandLine.h"
#include "tools/host/EditorSession.h"
#include "tools/host/LevelMeter.h"
#include "tools/host/OpenPlugin.h"
#include "tools/host/Render.h"
#include "tools/host/RunWindowMode.h"
#include "tools/host/StateFile.h"
#include "tools/host/TestSignal.h"
#include "tools/host/WavIO.h"

#include <cstdio>
#include <optional>

namespace {

// Seconds at the start of each file that the level measurement leaves out; MeasureLevels receives
// it with every call.
constexpr double kLevelSkipSeconds = 0.25;

// Measures each channel at the test signal's tone frequencies and prints one indented line per
// channel, numbering channels from 1.
void PrintLevels(const AudioBuffer& audio) {
  std::vector<double> tones(TestSignal::kToneHz.begin(), TestSignal::kToneHz.end());
  std::vector<ChannelLevels> levels = MeasureLevels(audio, tones, kLevelSkipSeconds);
  for (size_t c = 0; c < levels.size(); ++c)
    std::printf("    %s\n", FormatLevels(levels[c], static_cast<int>(c) + 1, tones).c_str());
}

// The audio and state part of process and editor.
void ProcessAndSave(PluginHost& host, const CommandLine& line) {
  if (!line.input.empty()) {
    AudioBuffer main = ReadAudioFile(line.input);
    std::optional<AudioBuffer> sideChain;
    if (!line.sideChain.empty()) sideChain = ReadAudioFile(line.sideChain);
    // Render takes the side chain as a pointer, null when no side-chain file was given, so the
    // optional is turned into &*sideChain only when it holds a buffer.
    AudioBuffer out =
        Render(host, main, sideChain ? &*sideChain : nullptr, line.outputs, line.blockSize);
    if (!line.output.empty()) WriteWavFile(line.output, out);
    if (line.printLevels) PrintLevels(out);
  } else {
    // No audio: set up the default layout so queued changes can reach the
    // processor before the state is saved.
    host.Prepare(ChooseLayout(line.outputs == 1 ? 1 : 2, 0, line.outputs), 48000.0, line.blockSize);
  }
  // The state is saved only after rendering or Prepare, so it reflects the settings that have
  // reached the processor.
  if (!line.saveState.empty()) WriteStateFile(line.saveState, host.SaveState());
}

// The order matters: a loaded state is restored first and the command-line settings are applied
// over it, so a setting given on the command line wins over the same parameter in the state file.
void RunProcess(const CommandLine& line) {
  std::unique_ptr<PluginHost> host = OpenPlugin(line.plugin);
  if (!line.loadState.empty()) host->RestoreState(ReadStateFile(line.loadState));
  ApplyAssignments(*host, line.settings);
  ProcessAndSave(*host, line);
}

void RunEditor(const CommandLine& line) {
  std::unique_ptr<PluginHost> host = OpenPlugin(line.plugin);
  if (!line.loadState.empty()) host->RestoreState(ReadStateFile(line.loadState));
  ApplyAssignments(*host, line.settings);
  // As in a host that plays: the settings reach the processor before the
  // editor opens, so the editor shows what the processor does.
  const ChannelLayout layout = ChooseLayout(line.outputs == 1 ? 1 : 2, 0, line.outputs);
  host->Prepare(layout, 48000.0, line.blockSize);
  // Processing silent blocks delivers the queued settings to the processor before the editor
  // opens.
  ProcessSilence(*host, layout, line.blockSize);
  host->TakeToldChanges(); // only what the editor tells counts
  RunEditorSession(*host, line.editorScale, line.editorEvents);
  const std::vector<HostedParameter> parameters = host->Parameters();
  // Each change the editor reported is printed with its parameter's name; an index outside the
  // parameter list, such as -1 or one equal to the list's size, is printed with "?".
  for (const ToldChange& change : host->TakeToldChanges()) {
    const bool known = change.index >= 0 && change.index < static_cast<int>(parameters.size());
    std::printf("told %d %s %.6g\n", change.index,
                known ? parameters[static_cast<size_t>(change.index)].name.c_str() : "?",
                change.normalized);
  }
  ProcessAndSave(*host, line);
}

// No state is loaded here; the settings are applied before the listing, so the displayed values
// show them.
void RunParams(const CommandLine& line) {
  std::unique_ptr<PluginHost> host = OpenPlugin(line.plugin);
  ApplyAssignments(*host, line.settings);
  PluginDescription d = host->Describe();
  std::printf("%s %s by %s (%s)\n", d.name.c_str(), d.version.c_str(), d.vendor.c_str(),
              d.format.c_str());
  for (const HostedParameter& p : host->Parameters())
    std::printf("%3d  %-26s %s\n", p.index, p.name.c_str(),
                host->ParameterDisplay(p.index).c_str());
}

void RunLevels(const CommandLine& line) {
  for (const std::string& file : line.files) {
    std::printf("%s\n", file.c_str());
    PrintLevels(ReadAudioFile(file));
  }
}

} // namespace

// Exit codes: 0 on success, 1 on a failure or when compared files differ, 2 on a usage error or
// when help is shown with no arguments at all.
int main(int argc, char** argv) {
  try {
    CommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (line.command) {
    case CommandLine::Command::Help:
      std::fputs(UsageText(), stdout);
      // Help reached with no arguments means nothing was asked, so it exits 2; an explicit help
      // request exits 0.
      return argc > 1 ? 0 : 2;
    case CommandLine::Command::Process:
      RunProcess(line);
      break;
    case CommandLine::Command::Params:
      RunParams(line);
      break;
    case CommandLine::Command::Editor:
      RunEditor(line);
      break;
    // The window mode gets only the options it uses and returns its own exit code.
    case CommandLine::Command::Window: {
      WindowModeOptions options;
      options.plugin = line.plugin;
      options.loadState = line.loadState;
      options.settings = line.settings;
      options.audio = line.audio;
      options.offerRunLoop = line.offerRunLoop;
      return RunWindowMode(options);
    }
    case CommandLine::Command::Generate: {
      AudioBuffer signal = TestSignal::Generate(line.sampleRate, line.seconds, line.seed);
      // Channels beyond those generated are filled with silence of the same length; a smaller
      // count drops the extra channels.
      signal.channels.resize(static_cast<size_t>(line.channels),
                             std::vector<float>(signal.NFrames(), 0.0f));
      WriteWavFile(line.generateTo, signal);
      break;
    }
    case CommandLine::Command::Levels:
      RunLevels(line);
      break;
    case CommandLine::Command::Compare: {
      const AudioComparison result =
          CompareAudio(ReadAudioFile(line.files[0]), ReadAudioFile(line.files[1]), line.tolerance);
      std::printf("%s\n", result.text.c_str());
      return result.same ? 0 : 1;
    }
    }
    return 0;
  } catch (const UsageError& e) {
    std::fprintf(stderr, "vanto-host: %s\n\n%s", e.what(), UsageText());
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vanto-host: %s\n", e.what());
    return 1;
  }
}
