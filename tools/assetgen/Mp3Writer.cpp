/*
 * Encodes one or two channels of float samples to MP3 in blocks of 8192, writing each encoded
 * chunk straight to the file. It then flushes the encoder and has LAME rewrite the first frame
 * with its tag. A failure to open, set up or encode prints a message and ends the process.
 */
#include "assetgen/Mp3Writer.hpp"

#include "assetgen/Image.hpp"

#include <lame/lame.h>

#include <cstdio>
#include <cstdlib>

void writeMp3(const std::string& path, const std::vector<std::vector<float>>& channels, int kbps) {
    makeParentDirectories(path);
    FILE* file = std::fopen(path.c_str(), "wb+");
    lame_t lame = lame_init();
    if (!file || !lame) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
    // Only exactly two channels count as stereo; with one channel or more than two, channels[0]
    // alone is encoded, so at least one channel is required.
    const bool stereo = channels.size() == 2;
    lame_set_in_samplerate(lame, 44100);
    lame_set_out_samplerate(lame, 44100);
    lame_set_num_channels(lame, stereo ? 2 : 1);
    lame_set_mode(lame, stereo ? JOINT_STEREO : MONO);
    lame_set_brate(lame, kbps);
    lame_set_quality(lame, 5);
    lame_set_write_id3tag_automatic(lame, 0);
    lame_set_bWriteVbrTag(lame, 1);
    if (lame_init_params(lame) < 0) {
        std::fprintf(stderr, "cannot set up the MP3 encoder\n");
        std::exit(1);
    }

    const int block = 8192;
    // Room for the encoder's worst-case output for one block; the final flush reuses it.
    std::vector<unsigned char> out(static_cast<size_t>(1.25 * block + 7200));
    const size_t total = channels[0].size();
    // For example, 20000 samples go in as 8192, 8192 and 3616.
    for (size_t at = 0; at < total; at += block) {
        int n = static_cast<int>(std::min<size_t>(block, total - at));
        const float* left = channels[0].data() + at;
        // In mono the left buffer is passed for both channel arguments.
        const float* right = stereo ? channels[1].data() + at : left;
        int bytes =
            lame_encode_buffer_ieee_float(lame, left, right, n, out.data(), static_cast<int>(out.size()));
        if (bytes < 0) {
            std::fprintf(stderr, "MP3 encoding failed for %s\n", path.c_str());
            std::exit(1);
        }
        std::fwrite(out.data(), 1, static_cast<size_t>(bytes), file);
    }
    int bytes = lame_encode_flush(lame, out.data(), static_cast<int>(out.size()));
    if (bytes > 0)
        std::fwrite(out.data(), 1, static_cast<size_t>(bytes), file);
    lame_mp3_tags_fid(lame, file);
    lame_close(lame);
    std::fclose(file);
}
