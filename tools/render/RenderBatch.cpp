/*
 * Runs a batch by launching this same executable once per input, as a child process. Each child
 * gets the shared options plus that file's own input, output and report paths. At most as many
 * children run at once as there are CPUs or inputs, whichever is fewer. A polling loop reaps
 * finished children, starts the next ones in input order, and moves a progress bar weighted by
 * each input's length. Afterwards it prints one line per input and a summary, and can write a JSON
 * array pairing each input with its parsed report or its error.
 */
#include "tools/render/RenderBatch.h"

#include "tools/render/ProgressBar.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <iostream>
#include <memory>
#include <vector>

namespace korvo::render
{
namespace
{
struct Job
{
    juce::File input, output, report;
    double seconds = 0.0; // of input, to weigh the progress
    std::unique_ptr<juce::ChildProcess> process;
    bool done = false, ok = false;
    juce::String message; // the report line, or why it failed
};

double lengthInSeconds(const juce::File& file)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const std::unique_ptr<juce::AudioFormatReader> reader(formats.createReaderFor(file));
    // An unreadable file or a zero rate yields 0, which runBatch raises to 1 ms.
    return reader != nullptr && reader->sampleRate > 0.0
               ? static_cast<double>(reader->lengthInSamples) / reader->sampleRate
               : 0.0;
}

bool folderIsWritable(const juce::File& folder)
{
    // Creating the folder first lets a missing output folder be made. The probe then shows that
    // writing there works, and as a TemporaryFile it removes its file when it goes out of scope.
    if (!folder.createDirectory())
        return false;
    const juce::TemporaryFile probe(folder.getChildFile("write-test"));
    return probe.getFile().replaceWithText("korvo");
}

// The last line of a child's output that starts with `prefix`, without it.
juce::String lineStartingWith(const juce::String& output, const juce::String& prefix)
{
    juce::String found;
    // Each match overwrites the previous one, so the last matching line wins.
    for (const auto& line : juce::StringArray::fromLines(output))
        if (line.startsWith(prefix))
            found = line.substring(prefix.length()).trim();
    return found;
}

juce::StringArray commandFor(const RenderOptions& options, const Job& job)
{
    // Each child is this executable itself.
    juce::StringArray command { juce::File::getSpecialLocation(juce::File::currentExecutableFile).getFullPathName() };
    command.addArray(options.sharedArguments);
    // --quiet keeps children from drawing progress bars over the parent's.
    command.addArray({ "--quiet", "--input", job.input.getFullPathName(), "--output", job.output.getFullPathName(),
                       "--report", job.report.getFullPathName() });
    return command;
}

// For a process that has ended: JUCE keeps its exit code from the first check that finds it ended, and a
// later check would overwrite it with 0, so nothing asks again whether it runs.
void finish(Job& job)
{
    const auto output = job.process->readAllProcessOutput();
    // Success needs both exit code 0 and an output file that exists.
    job.ok = job.process->getExitCode() == 0 && job.output.existsAsFile();
    job.message = job.ok ? lineStartingWith(output, "report:") : lineStartingWith(output, "korvo-render:");
    if (job.message.isEmpty())
        job.message = job.ok ? "rendered" : "failed (exit code " + juce::String(job.process->getExitCode()) + ")";
    // Dropping the process is what marks the job as reaped, so the main loop skips it from then
    // on.
    job.process.reset();
    job.done = true;
}

juce::var batchJson(const std::vector<Job>& jobs)
{
    juce::Array<juce::var> files;
    for (const auto& job : jobs)
    {
        auto entry = std::make_unique<juce::DynamicObject>();
        entry->setProperty("input", job.input.getFullPathName());
        entry->setProperty("ok", job.ok);
        if (job.ok)
        {
            entry->setProperty("output", job.output.getFullPathName());
            entry->setProperty("report", juce::JSON::parse(job.report));
        }
        else
            entry->setProperty("error", job.message);
        // The var takes ownership of the released DynamicObject.
        files.add(juce::var(entry.release()));
    }
    return files;
}
} // namespace

int runBatch(const RenderOptions& options)
{
    const auto& folder = *options.outputDirectory;
    // The exit code is 1 for an unwritable folder and 2 for a name clash.
    if (!folderIsWritable(folder))
    {
        std::cerr << "korvo-render: the output folder is not writable: " << folder.getFullPathName() << "\n";
        return 1;
    }

    std::vector<Job> jobs;
    juce::StringArray names;
    double totalSeconds = 0.0;
    for (const auto& input : options.batchInputs)
    {
        const auto name = input.getFileNameWithoutExtension();
        // Outputs are named by base name, so a.wav and a.flac would both write a.wav. The clash is
        // caught before any render starts.
        if (names.contains(name))
        {
            std::cerr << "korvo-render: two inputs would both be written to " << name << ".wav in the output folder\n";
            return 2;
        }
        names.add(name);
        Job job;
        job.input = input;
        job.output = folder.getChildFile(name + ".wav");
        job.report = folder.getChildFile(name + ".json");
        // The 1 ms floor keeps totalSeconds above zero for the progress division.
        job.seconds = std::max(lengthInSeconds(input), 0.001);
        totalSeconds += job.seconds;
        jobs.push_back(std::move(job));
    }

    // Three inputs on eight CPUs give three workers; there is always at least one.
    const int workers = std::max(1, std::min(juce::SystemStats::getNumCpus(), static_cast<int>(jobs.size())));
    ProgressBar progress(!options.quiet);
    const auto started = juce::Time::getMillisecondCounterHiRes();
    double secondsDone = 0.0;
    size_t next = 0;
    for (;;)
    {
        int running = 0;
        for (auto& job : jobs)
            if (job.process != nullptr)
            {
                // Each child is asked once whether it still runs; once it has ended, finish takes
                // it over.
                if (job.process->isRunning())
                    ++running;
                else
                {
                    finish(job);
                    secondsDone += job.seconds;
                    progress.update(secondsDone / totalSeconds);
                }
            }
        // A child that cannot start is marked done with a message, and `running` is decremented so
        // its slot is refilled in the same pass.
        for (; running < workers && next < jobs.size(); ++next, ++running)
        {
            auto& job = jobs[next];
            job.process = std::make_unique<juce::ChildProcess>();
            if (!job.process->start(commandFor(options, job)))
            {
                job.process.reset();
                job.done = true;
                job.message = "could not start a render";
                --running;
            }
        }
        // The loop ends only when nothing runs and no job is left unstarted.
        if (running == 0 && next == jobs.size())
            break;
        juce::Thread::sleep(10);
    }
    progress.finish();

    int failed = 0;
    for (const auto& job : jobs)
    {
        std::cout << job.input.getFileName() << ": " << (job.ok ? "" : "FAILED: ") << job.message << "\n";
        failed += job.ok ? 0 : 1;
    }
    // Failing to write the batch report returns 1, even when every file rendered.
    if (options.report &&
        !options.report->replaceWithText(
            juce::JSON::toString(batchJson(jobs), juce::JSON::FormatOptions {}.withMaxDecimalPlaces(3)) + "\n"))
    {
        std::cerr << "korvo-render: cannot write " << options.report->getFullPathName() << "\n";
        return 1;
    }
    std::cout << "batch: " << jobs.size() - static_cast<size_t>(failed) << " rendered, " << failed << " failed, "
              << juce::String((juce::Time::getMillisecondCounterHiRes() - started) / 1000.0, 1) << " s on " << workers
              << " workers, into " << folder.getFullPathName() << "\n";
    return failed == 0 ? 0 : 1;
}
} // namespace korvo::render
