#!/usr/bin/env python3
"""Measures how well text drawn with the program's fonts reads back by OCR.

Each line of text is drawn 1:1, black on white, with half a cell (8 pixels) of white above and
below it and a cell (16 pixels) left and right, read back by tesseract (page segmentation mode 7:
a single line) and compared with the text by edit distance, spaces left out. Prints the character
accuracy over all lines.

The white above and below decides the scale at which the model sees the text: it scales the line
image to its input height of 48 pixels, so with 8 pixels the 16-pixel line comes to it 1.5 times
enlarged (the text half the height, as in the model's training); with --margin 16 (a 48-pixel
image, which this tool used before) at its own size, which reads markedly worse for every font.
The white left and right makes no difference, nor does a --dpi hint. Three kinds of text:

  sentences   plain Korean sentences, composed with the jamo font (model kor)
  unseen      other sentences, written after the design and read for its last change (model kor)
  held-out    sentences written before that change and never read while drawing (model kor)
  syllables   every KS X 1001 syllable, shuffled and cut into lines of three groups of four, so
              that the reader cannot lean on words (model kor); --rounds shuffles again
  english     English sentences with digits and punctuation, in the 8x16 ASCII font (model eng)

Only characters that the OCR model can output at all are used: a sentence holding another is left
out, and so is such a syllable (the list is the model's own character set, read with
combine_tessdata). With --reference-bdf FILE the Korean text is drawn with a precomposed 16-pixel
KS C 5601 bitmap font in BDF form instead, for comparison (for example the gulim16 font of
xfonts-baekmuk, converted with pcf2bdf).

Needs Debian's tesseract-ocr, tesseract-ocr-kor and tesseract-ocr-eng.

Usage: tools/measure_hangul_ocr.py [--text sentences|unseen|held-out|syllables|english] [--rounds N] [--verbose]
                                   [--reference-bdf FILE] [--margin PIXELS]
"""
import argparse
import concurrent.futures
import os
import random
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import font_tools  # noqa: E402

SENTENCES = [
    "오늘은 날씨가 맑고 바람이 시원합니다",
    "우리는 아침마다 공원에서 산책을 합니다",
    "이 책은 도서관에서 빌려 온 것입니다",
    "어머니께서 맛있는 김치찌개를 끓이셨다",
    "학생들이 교실에서 조용히 공부하고 있다",
    "내일은 친구와 함께 영화를 보러 갈 거예요",
    "서울역에서 부산까지 기차로 세 시간 걸린다",
    "그는 매일 저녁 일기를 쓰는 습관이 있다",
    "한글은 세종대왕이 만든 우리의 글자이다",
    "봄이 오면 산과 들에 꽃이 가득 핀다",
    "컴퓨터 화면에 글자가 또렷하게 보인다",
    "작은 마을에 오래된 우체국이 하나 있었다",
    "동생은 피아노를 치고 나는 노래를 불렀다",
    "겨울에는 눈이 많이 와서 길이 미끄럽다",
    "할아버지는 젊은 시절 바다에서 일하셨다",
    "사람들은 광장에 모여 축제를 즐겼다",
    "여름 방학 동안 시골 외갓집에 다녀왔다",
    "새로운 규칙은 다음 주 월요일부터 적용된다",
    "그림을 그리는 것은 나의 오랜 취미이다",
    "맑은 물이 흐르는 계곡에서 발을 담갔다",
    "뒤뜰에 심은 사과나무에 열매가 열렸다",
    "빵집 앞에는 아침부터 줄이 길게 늘어섰다",
    "회의는 점심 식사 뒤에 다시 시작됩니다",
    "밤하늘에 별들이 반짝반짝 빛나고 있었다",
    "쥐와 고양이가 부엌에서 숨바꼭질을 했다",
    "삶은 달걀과 따뜻한 우유로 아침을 먹었다",
    "푸른 하늘 아래 넓은 들판이 펼쳐져 있다",
    "선생님의 설명을 듣고 문제를 쉽게 풀었다",
    "괜찮다고 말했지만 마음은 몹시 무거웠다",
    "흙 속에서 싹이 트고 잎이 돋아났다",
    "창밖으로 눈부신 햇살이 쏟아져 들어왔다",
    "시장에서 싱싱한 생선과 채소를 샀습니다",
    "그녀는 편지를 천천히 읽어 내려갔다",
    "다람쥐가 도토리를 물고 나무 위로 올라갔다",
    "우리 가족은 주말마다 등산을 간다",
    "비가 그치자 하늘에 무지개가 떴다",
    "이 식당의 냉면은 정말 시원하고 맛있다",
    "아이들은 운동장에서 공을 차며 뛰어놀았다",
    "늦은 밤까지 불이 켜진 창문이 보였다",
    "기차가 터널을 지나 바닷가 마을에 닿았다",
    "옆집 강아지가 밤새도록 짖어 댔다",
    "그는 낡은 자전거를 고쳐서 다시 탔다",
    "따뜻한 차 한 잔이 몸을 녹여 주었다",
    "시험 결과는 다음 달 초에 발표됩니다",
    "저녁노을이 강물 위에 붉게 번졌다",
    "책상 위에 연필과 지우개가 놓여 있다",
    "할머니는 손주에게 옛날이야기를 들려주셨다",
    "새벽 공기가 차가워서 옷을 두껍게 입었다",
    "우체부가 초인종을 눌러 소포를 건넸다",
    "가을이 되자 은행잎이 노랗게 물들었다",
    "친구의 생일 선물로 예쁜 꽃병을 골랐다",
    "배가 고파서 라면을 두 개나 끓여 먹었다",
    "그 노래를 들으면 어린 시절이 떠오른다",
    "바닷가 모래 위에 발자국이 길게 남았다",
    "회사 앞 횡단보도에서 신호를 기다렸다",
    "엄마는 부엌에서 된장국을 끓이고 계셨다",
    "박물관에는 오래된 도자기가 많이 있다",
    "언덕 너머로 해가 천천히 지고 있었다",
    "동네 서점에서 재미있는 소설을 찾았다",
    "꿈에서 깨어 보니 벌써 아침이었다",
]

# Sentences written for checking the font after its design, never used while drawing it.
SENTENCES += [
    "점심을 먹고 나서 잠깐 낮잠을 잤다",
    "창문을 열자 시원한 바람이 들어왔다",
    "그 가게는 일요일에도 문을 연다",
    "버스를 놓쳐서 택시를 타고 갔다",
    "아버지는 신문을 읽으며 커피를 마셨다",
    "우리 반 친구들은 모두 착하고 재미있다",
    "주머니에서 동전 몇 개를 꺼냈다",
    "이번 여행에서 사진을 많이 찍었다",
    "도서관은 조용해서 공부하기 좋다",
    "언니는 매일 아침 운동을 한다",
    "길을 잃어서 지나가는 사람에게 물었다",
    "겨울 바다는 생각보다 훨씬 추웠다",
    "할머니 댁 마당에는 감나무가 있다",
    "그는 회사에서 늦게까지 일을 했다",
    "새로 산 신발이 조금 작아서 발이 아프다",
    "고양이가 햇볕 아래에서 졸고 있었다",
    "시계가 멈춰서 약속 시간에 늦었다",
    "오랜만에 옛 친구에게서 전화가 왔다",
    "나무 그늘 아래 의자에 앉아 쉬었다",
    "경찰은 사고 현장을 자세히 조사했다",
    "비행기가 구름 위로 높이 날아올랐다",
    "선수들은 경기가 끝나자 서로 악수를 했다",
    "어린 동생이 혼자서 신발 끈을 묶었다",
    "이 문제는 생각보다 훨씬 어려웠다",
    "저녁 식사로 김밥과 국수를 먹었다",
    "우리는 다음 달에 이사를 가기로 했다",
    "봄비가 내리자 거리에 우산이 가득했다",
    "그 영화는 슬프지만 아름다운 이야기였다",
    "오늘 수업은 평소보다 일찍 끝났다",
    "냉장고에 남은 음식으로 볶음밥을 만들었다",
    "산 정상에서 바라본 풍경이 멋졌다",
    "동물원에서 코끼리와 기린을 보았다",
    "작년 겨울에 처음으로 스키를 배웠다",
    "형은 대학에서 역사를 공부하고 있다",
    "모든 사람이 행복하게 살기를 바란다",
    "아침 일찍 일어나 세수를 하고 밥을 먹었다",
    "편의점에서 우유와 빵을 샀다",
    "그녀의 목소리는 맑고 부드러웠다",
    "강가를 따라 자전거를 타고 달렸다",
    "이웃 사람들이 모여 김장을 했다",
]

# Sentences written when the measurement was calibrated, after the design: kept apart (--text unseen)
# and not used while drawing, until their misreadings (ㄱ read as ㅋ beside ㅣ) led to the last
# change of the sweep of ㄱ ㅋ.
UNSEEN = [
    "지하철 안에서 책을 읽는 사람이 많다",
    "어제 본 공연은 생각보다 훨씬 길었다",
    "우리 집 앞에는 작은 꽃집이 있다",
    "그는 아침마다 커피 두 잔을 마신다",
    "비 오는 날에는 파전이 먹고 싶다",
    "동생이 숙제를 도와 달라고 부탁했다",
    "이 길을 따라가면 바다가 나온다",
    "회의 시간이 한 시간 앞당겨졌다",
    "할아버지께서 손수 만든 의자를 주셨다",
    "아이는 엄마 손을 꼭 잡고 걸었다",
    "주말에는 집에서 푹 쉬고 싶다",
    "은행에 가서 통장을 새로 만들었다",
    "밤늦게 라디오에서 좋은 노래가 나왔다",
    "그 식당은 점심시간마다 사람이 붐빈다",
    "여행 가방을 싸느라 밤을 새웠다",
    "친구가 보낸 편지를 읽고 웃음이 났다",
    "강아지가 꼬리를 흔들며 달려왔다",
    "운동을 꾸준히 하니 몸이 가벼워졌다",
    "선생님은 학생들에게 숙제를 내주셨다",
    "오늘은 바람이 세게 불어서 춥다",
    "버스 정류장에서 한참 동안 기다렸다",
    "그녀는 창가에 앉아 밖을 바라보았다",
    "시골 할머니 댁에는 닭이 여러 마리 있다",
    "아버지는 주말마다 낚시를 가신다",
    "나는 매운 음식을 잘 먹지 못한다",
    "우리는 공원 벤치에 앉아 이야기를 나눴다",
    "새 학기가 시작되어 교실이 시끄러웠다",
    "가게 주인이 친절하게 길을 알려 주었다",
    "저녁을 먹고 가족과 함께 산책을 했다",
    "눈이 내려서 온 세상이 하얗게 변했다",
    "형은 군대에서 편지를 자주 보냈다",
    "그 책은 두 번 읽어도 재미있었다",
    "약속 장소에 일찍 도착해서 기다렸다",
    "빨래를 널고 나니 해가 났다",
    "아이들이 놀이터에서 그네를 탄다",
    "우산을 두고 와서 비를 맞았다",
    "이번 시험은 지난번보다 쉬웠다",
    "엄마가 끓여 준 미역국이 맛있었다",
    "나무에 앉은 새가 노래를 불렀다",
    "퇴근길에 꽃 한 다발을 샀다",
    "그는 말없이 고개를 끄덕였다",
    "오래된 사진 속에서 어린 나를 보았다",
    "다음 역에서 내려서 걸어가면 된다",
    "방을 깨끗하게 청소하고 창문을 열었다",
    "누나는 요즘 그림 그리기에 빠져 있다",
    "감기에 걸려서 하루 종일 누워 있었다",
    "마을 사람들이 모여 잔치를 벌였다",
    "기차 창밖으로 논과 밭이 지나갔다",
    "조용한 밤에 시계 소리만 들렸다",
    "내년에는 외국어를 하나 더 배우고 싶다",
]

# Sentences written after that change, and read back only once the glyphs were final
# (--text held-out): the one set that no choice of the design has seen.
HELD_OUT = [
    "공항으로 가는 길에 차가 많이 막혔다",
    "도서관 창가 자리는 늘 먼저 찬다",
    "그 배우는 새 영화에서 의사 역을 맡았다",
    "냉장고에 남은 반찬으로 볶음밥을 만들었다",
    "동네 약국은 밤 열 시까지 문을 연다",
    "아침 일찍 일어나 신문을 읽었다",
    "삼촌은 작년에 제주도로 이사를 갔다",
    "우리 팀은 마지막 경기에서 이겼다",
    "교통 카드를 충전하는 것을 잊어버렸다",
    "봄비가 내리자 거리의 먼지가 씻겨 나갔다",
    "할머니는 마당에 고추를 말리고 계셨다",
    "그는 회사를 그만두고 작은 빵집을 열었다",
    "전화벨이 울려서 잠에서 깼다",
    "동생과 나는 방을 함께 쓴다",
    "이 도시는 밤에도 불빛이 환하다",
    "학교 앞 문구점에서 공책을 샀다",
    "오랜만에 만난 친구와 밤새 이야기했다",
    "사과를 깎아서 접시에 담았다",
    "강 건너편에 새 다리가 놓였다",
    "그 가수의 공연 표는 금세 팔렸다",
    "비행기 표를 싸게 사려고 일찍 예약했다",
    "가을 하늘은 높고 구름 한 점 없었다",
    "아버지는 낡은 시계를 고쳐서 쓰신다",
    "시장 골목에는 떡볶이 냄새가 가득했다",
    "나는 아침밥을 거르는 날이 많다",
    "우리 반 반장은 목소리가 크다",
    "산 정상에서 내려다본 마을이 작아 보였다",
    "엘리베이터가 고장 나서 계단으로 올라갔다",
    "그는 모자를 눌러쓰고 집을 나섰다",
    "손님이 오신다고 해서 집을 치웠다",
    "여름밤에는 모기 때문에 잠을 설친다",
    "책장에 꽂힌 책들을 정리했다",
    "아이가 넘어져서 무릎에 상처가 났다",
    "이모가 보내 준 귤이 아주 달았다",
    "신호등이 바뀌자 사람들이 길을 건넜다",
    "우리는 바닷가에서 조개를 주웠다",
    "그녀는 피곤해서 일찍 잠자리에 들었다",
    "새로 산 신발이 조금 작았다",
    "물가가 올라서 장보기가 겁난다",
    "형은 요리하는 것을 좋아한다",
    "창고에서 오래된 자전거를 꺼냈다",
    "그 소식을 듣고 모두 깜짝 놀랐다",
    "한강 공원에서 자전거를 탔다",
    "추석에는 온 가족이 고향에 모인다",
    "그는 매주 토요일에 봉사 활동을 한다",
    "이 노트북은 가볍고 오래 간다",
    "점원이 친절하게 옷을 골라 주었다",
    "겨울 방학에 스키를 배우기로 했다",
    "하루에 물을 여덟 잔 마시려고 한다",
    "할아버지는 매일 아침 약수터에 가신다",
]

ENGLISH = [
    "The quick brown fox jumps over the lazy dog.",
    "Pack my box with five dozen liquor jugs!",
    "Sphinx of black quartz, judge my vow.",
    "How vexingly quick daft zebras jump (2024).",
    "Waltz, bad nymph, for quick jigs vex.",
    "Amazingly few discotheques provide jukeboxes.",
    "Jackdaws love my big sphinx of quartz: 10 out of 10.",
    "We were twelve, waving with very wide view windows.",
    "Six boxes of wax were waiting by the fox's vixen.",
    "Call 555-0199 between 9:00 and 17:30, Monday to Friday.",
    "Version 3.14 fixed 27 bugs; 0 are left in build 8096.",
    "Press ESC to exit, or Y then ENTER to confirm.",
    "The lens moves at 4 pixels per frame over 640 x 480.",
    "Sixty-six wax vixens vexed a wary waxwing.",
    "Every wizard knows the value of a quiet evening.",
    "Visit http://example.org/view?id=42&x=7 for more.",
    "Total: $1,250.00 (tax 8%) - paid on 2024-03-15.",
    "A very wavy wave washed over the wooden wharf.",
    "Zero, one, two: 0 1 2 3 4 5 6 7 8 9 and 00 007.",
    "Never give up; keep moving forward, one step at a time.",
    "The box was exactly 20 x 30 x 40 cm and weighed 5 kg.",
    "Quiet vowels vanish when voices waver in the wind.",
    "MAXIMUM VELOCITY WAS REACHED AT 1990 HOURS.",
    "Javelins, yachts and xylophones: odd words for tests.",
    "If x > 0 and y < 10, then x + y = 10 - (y - x) * 2.",
    "Ships ahoy! Seven vessels were visible at dawn.",
    "Her email was jane.doe@example.com, not john_doe.",
    "Wave, view, vow, vex, wax, box, fix, mix and six.",
    "Old VGA cards drew 256 colours from 262144 shades.",
    "Keep calm and carry on, whatever the weather may be.",
]


TYPOGRAPHIC_QUOTES = str.maketrans({"\u2018": "'", "\u2019": "'", "\u201c": '"', "\u201d": '"'})


def load_bdf(path):
    """The 16x16 cells of a KS C 5601 BDF font, by character."""
    cells = {}
    ascent = 14
    with open(path, encoding="latin-1") as f:
        lines = f.read().split("\n")
    i = 0
    while i < len(lines):
        line = lines[i]
        if line.startswith("FONT_ASCENT"):
            ascent = int(line.split()[1])
        elif line.startswith("ENCODING"):
            encoding = int(line.split()[1])
        elif line.startswith("BBX"):
            bw, bh, bx, by = map(int, line.split()[1:])
        elif line == "BITMAP":
            rows = []
            i += 1
            while lines[i] != "ENDCHAR":
                rows.append(int(lines[i], 16))
                i += 1
            cell = [[0] * 16 for _ in range(16)]
            for r, value in enumerate(rows):
                for c in range(bw):
                    x, y = bx + c, ascent - (by + bh) + r
                    if value >> (((bw + 7) // 8) * 8 - 1 - c) & 1 and 0 <= x < 16 and 0 <= y < 16:
                        cell[y][x] = 1
            try:
                cells[bytes([0x80 | encoding >> 8, 0x80 | encoding & 0xFF]).decode("euc_kr")] = cell
            except UnicodeDecodeError:
                pass
        i += 1
    return cells


def edit_distance(a, b):
    previous = list(range(len(b) + 1))
    for i, ca in enumerate(a, 1):
        current = [i]
        for j, cb in enumerate(b, 1):
            current.append(min(previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (ca != cb)))
        previous = current
    return previous[-1]


def model_characters(language):
    """The characters that tesseract's model for `language` can output."""
    listing = subprocess.run(["tesseract", "--list-langs"], capture_output=True, text=True, check=True).stdout
    tessdata = re.search(r'"([^"]+)"', listing).group(1)
    with tempfile.TemporaryDirectory() as directory:
        prefix = os.path.join(directory, language + ".")
        subprocess.run(["combine_tessdata", "-u", os.path.join(tessdata, language + ".traineddata"), prefix],
                       capture_output=True, check=True)
        with open(prefix + "lstm-unicharset", encoding="utf-8") as f:
            return {line.split(" ")[0] for line in f.read().split("\n")[1:] if line}


def ksx1001_syllables():
    return [bytes([b1, b2]).decode("euc_kr") for b1 in range(0xB0, 0xC9) for b2 in range(0xA1, 0xFF)]


def syllable_lines(readable, rounds):
    """All readable KS X 1001 syllables in random order, `rounds` times over, 12 to a line."""
    syllables = [s for s in ksx1001_syllables() if s in readable]
    shuffler = random.Random(1001)
    lines = []
    for _ in range(rounds):
        order = syllables[:]
        shuffler.shuffle(order)
        for start in range(0, len(order), 12):
            chunk = order[start:start + 12]
            lines.append(" ".join("".join(chunk[k:k + 4]) for k in range(0, len(chunk), 4)))
    return lines


def render(text, cell_of, advance, path, margin):
    """One line 1:1, black on white, with `margin` rows of white above and below it and one
    16-pixel cell left and right."""
    width = sum(advance(ch) for ch in text) + 32
    canvas = font_tools.Canvas(width, 16 + 2 * margin)
    x = 16
    for ch in text:
        if ch != " ":
            canvas.bitmap(x, margin, cell_of(ch))
        x += advance(ch)
    canvas.save_png(path)


def read_back(path, language):
    # One thread per tesseract: the lines are read in parallel already.
    environment = dict(os.environ, OMP_THREAD_LIMIT="1")
    return subprocess.run(["tesseract", path, "-", "-l", language, "--psm", "7"],
                          capture_output=True, text=True, check=True, env=environment).stdout.strip()

SENTENCE_SETS = {"sentences": SENTENCES, "unseen": UNSEEN, "held-out": HELD_OUT}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--text", choices=("sentences", "unseen", "held-out", "syllables", "english"), default="sentences")
    parser.add_argument("--rounds", type=int, default=3, help="shuffles of the syllables (default 3)")
    parser.add_argument("--reference-bdf", metavar="FILE", help="draw Korean with this BDF font instead")
    parser.add_argument("--margin", type=int, default=8, metavar="PIXELS",
                        help="white above and below the line (default 8; 16 is the earlier setting)")
    parser.add_argument("--verbose", action="store_true", help="print every line with its misreadings")
    args = parser.parse_args()

    fonts = font_tools.Fonts()
    if args.text == "english":
        language, lines = "eng", ENGLISH
        cell_of, advance = fonts.small_ascii, lambda ch: 8
    else:
        language = "kor"
        readable = model_characters(language)
        if args.text in SENTENCE_SETS:
            lines = [s for s in SENTENCE_SETS[args.text] if all(ch == " " or ch in readable for ch in s)]
        else:
            lines = syllable_lines(readable, args.rounds)
        cell_of = load_bdf(args.reference_bdf).__getitem__ if args.reference_bdf else fonts.syllable
        advance = lambda ch: 8 if ch == " " else 16  # noqa: E731

    with tempfile.TemporaryDirectory() as directory:
        def measure(numbered):
            n, line = numbered
            path = os.path.join(directory, f"line{n}.png")
            render(line, cell_of, advance, path, args.margin)
            return line, read_back(path, language)

        # At most ten readers at a time: enough to be quick, without taking every core.
        with concurrent.futures.ThreadPoolExecutor(min(10, os.cpu_count())) as pool:
            results = list(pool.map(measure, enumerate(lines)))

    total = errors = 0
    for line, read in results:
        # The models print typographic quotes for the plain ones; they are the same character here.
        expected, got = line.replace(" ", ""), read.replace(" ", "").translate(TYPOGRAPHIC_QUOTES)
        distance = edit_distance(expected, got)
        total += len(expected)
        errors += distance
        if args.verbose and distance:
            print(f"{distance:2d}  {line}  |  {read}")
    accuracy = 1 - errors / total
    print(f"{args.text}: character accuracy {accuracy:.4f} over {len(lines)} lines, {total} characters"
          f" (margin {args.margin})")


if __name__ == "__main__":
    main()
