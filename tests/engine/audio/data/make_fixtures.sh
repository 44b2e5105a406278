#!/bin/sh
# Regenerates the audio test fixtures with SoX, an encoder independent of ours.
set -e
cd "$(dirname "$0")"
# Stereo Vorbis: 440 Hz left, 880 Hz right, 0.5 s at 22050 Hz.
sox -n -r 22050 -c 2 tone_440_880.ogg synth 0.5 sine 440 sine 880
# 24-bit stereo WAV (SoX writes it as WAVE_FORMAT_EXTENSIBLE): 1 kHz left, silence right, 0.1 s at 8 kHz.
sox -n -r 8000 -c 2 -b 24 tone_1k_left_24bit.wav synth 0.1 sine 1000 sine 0 vol 0.5
