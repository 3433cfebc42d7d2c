#!/usr/bin/perl
# The test programs are unity builds (tests/CMakeLists.txt): the files of a batch are one unit and
# share one unnamed namespace, so a helper of one file's unnamed namespace is seen by every later
# file of the batch. Two helpers of one name and signature fail to compile, but a helper of another
# signature joins the other file's overload set, and a helper can hide the function, constant or
# type of the same name that the other file means to reach through a using-directive: the other
# file then compiles and tests something else. Two files clash when one declares a name at the top
# of an unnamed namespace (or brings it in with a using-declaration outside any named namespace)
# that the other declares there too, calls unqualified (a function), or spells (a variable it does
# not declare itself, or a type).
#
#   scripts/check-unity-names.pl --group N OUT LIST
#       LIST names the files of one program (one path a line); writes to OUT one line per file,
#       "<batch number> <path>": batches of at most N files in the list's order, no two files of a
#       batch clashing.
#   scripts/check-unity-names.pl --check LIST...
#       each LIST is one batch; prints "file: ..." for every clash within a batch, exit status 1
#       when there is one.
use strict;
use warnings;

my %keyword = map { $_ => 1 } qw(if for while switch return sizeof operator const constexpr static
  inline struct class enum using namespace template typename void int bool auto char double float
  unsigned signed long short explicit TEST TEST_F TEST_P TYPED_TEST INSTANTIATE_TEST_SUITE_P);

# The text without comments, string and character literals.
sub code_of {
    my ($t) = @_;
    $t =~ s{/\*.*?\*/}{}gs;
    $t =~ s{R"(\w*)\((.*?)\)\1"}{""}gs;
    $t =~ s{"(?:\\.|[^"\\\n])*"}{""}g;
    $t =~ s{'(?:\\.|[^'\\\n])*'}{''}g;
    $t =~ s{//[^\n]*}{}g;
    return $t;
}

# The functions, variables and types declared at the top level of the file's unnamed namespaces,
# one declaration a line as the sources are written.
sub unnamed_names {
    my ($code) = @_;
    my (%functions, %variables, %types, %usings);
    my $depth = 0;
    my @opened_at;    # brace depth outside each open unnamed namespace
    my $type = qr/(?:\[\[\w+\]\]\s*)?(?:(?:static|inline|constexpr|const)\s+)*
                  [\w:]+(?:\s*<[^;{}()]*>)?(?:\s*const)?[\s*&]+/x;
    for my $line (split /\n/, $code) {
        next if $line =~ /^\s*#/;
        # A using-declaration outside every named namespace brings the name into the unit for the
        # files after it, as an unnamed namespace's declaration does.
        if (($depth == 0 || (@opened_at && $depth == $opened_at[-1] + 1))
            && $line =~ /^\s*using\s+(?!namespace\b)(?:::)?([\w:]*::(\w+))\s*;/) {
            # Whatever it names: any unqualified spelling elsewhere reaches it. The same
            # using-declaration in two files is no clash: both bring in the one entity.
            $usings{$2} = $1;
            next;
        }
        if (@opened_at && $depth == $opened_at[-1] + 1) {
            if ($line =~ /^\s*(?:template\s*<[^>]*>\s*)?(?:struct|class|union|enum(?:\s+class)?)\s+(\w+)/
                || $line =~ /^\s*using\s+(\w+)\s*=/) {
                $types{$1} = 1;
            } elsif ($line =~ /^\s*(?:using|namespace)\b/) {
            } elsif ($line =~ /^\s*(?:template\s*<.*>\s*)?$type(\w+)\s*\(/) {
                $functions{$1} = 1 unless $keyword{$1};
            } elsif ($line =~ /^\s*$type(\w+)\s*(?:=|\{|\[|;)/) {
                $variables{$1} = 1 unless $keyword{$1};
            }
        }
        my $opens_unnamed = $line =~ /\bnamespace\s*\{/;
        for my $c (split //, $line) {
            if ($c eq '{') {
                if ($opens_unnamed) { push @opened_at, $depth; $opens_unnamed = 0; }
                $depth++;
            } elsif ($c eq '}') {
                $depth--;
                pop @opened_at if @opened_at && $depth == $opened_at[-1];
            }
        }
    }
    return { functions => \%functions, variables => \%variables, types => \%types, usings => \%usings };
}

# The names the code uses unqualified (not after ".", "->" or "::"): those it calls (not after a
# type, which makes it a declaration), those it spells, and those it declares as a variable of
# its own (a local of that name hides another file's).
my %before_call = map { $_ => 1 }
  qw(return else co_return co_yield throw case new delete not and or);
sub uses_of {
    my ($code) = @_;
    my (%called, %spelt, %declared);
    while ($code =~ /(?<![\w.>:])([A-Za-z_]\w*)/g) {
        my ($name, $at) = ($1, $-[1]);
        my $before = substr($code, $at > 40 ? $at - 40 : 0, $at > 40 ? 40 : $at);
        next if $before =~ /(?:\.|->|::)\s*$/;
        $spelt{$name} = 1;
        if (substr($code, $+[1]) =~ /^\s*\(/) {
            $called{$name} = 1 unless $before =~ /(\w+)\s+$/ && !$before_call{$1};
        }
    }
    $declared{$1} = 1 while $code =~ /[\w>&*]\s+(\w+)\s*(?:=|\{|;|\[|:(?!:)|\))/g;
    # Its own types (at any depth: a type of its own hides another file's of the name where it
    # is spelt) and the namespaces it reaches through using-directives.
    my (%own_types, %directives);
    $own_types{$1} = 1 while $code =~ /\b(?:struct|class|union|enum)\s+(\w+)\s*(?:final\s*)?[{:;]/g;
    $own_types{$1} = 1 while $code =~ /\busing\s+(\w+)\s*=/g;
    $directives{$1} = 1 while $code =~ /\busing\s+namespace\s+(?:::)?([\w:]+)\s*;/g;
    return { called => \%called, spelt => \%spelt, declared => \%declared, own_types => \%own_types,
             directives => \%directives };
}

# Why a clashes with b (both ways), or "".
sub clash {
    my ($a, $b) = @_;
    for my $pair ([$a, $b], [$b, $a]) {
        my ($x, $y) = @$pair;
        my ($ny, $uy) = ($y->{names}, $y->{uses});
        for my $name (sort keys %{ $x->{names}{usings} }) {
            my $same = ($ny->{usings}{$name} // '') eq $x->{names}{usings}{$name};
            return "\"$name\" is declared in the unnamed namespaces of both"
                if $ny->{functions}{$name} || $ny->{variables}{$name} || $ny->{types}{$name}
                || ($ny->{usings}{$name} && !$same);
            # A file that reaches the using-declaration's namespace through a using-directive
            # means the same entity by the name; one with a type of its own under it hides it.
            my ($qualifier) = $x->{names}{usings}{$name} =~ /^(.*)::\w+$/;
            return "the type \"$name\" of $x->{path}'s unnamed namespace is spelt in $y->{path}"
                if $uy->{spelt}{$name} && !$same && !$uy->{directives}{$qualifier}
                && !$uy->{own_types}{$name};
        }
        for my $kind (qw(functions variables types)) {
            for my $name (sort keys %{ $x->{names}{$kind} }) {
                return "\"$name\" is declared in the unnamed namespaces of both"
                    if $ny->{functions}{$name} || $ny->{variables}{$name} || $ny->{types}{$name}
                    || $ny->{usings}{$name};
                return "the function \"$name\" of $x->{path}'s unnamed namespace is called in $y->{path}"
                    if $kind eq 'functions' && $uy->{called}{$name};
                return "\"$name\" of $x->{path}'s unnamed namespace is spelt in $y->{path}"
                    if $kind eq 'variables' && $uy->{spelt}{$name} && !$uy->{declared}{$name};
                return "the type \"$name\" of $x->{path}'s unnamed namespace is spelt in $y->{path}"
                    if $kind eq 'types' && $uy->{spelt}{$name} && !$uy->{own_types}{$name};
            }
        }
    }
    return '';
}

sub read_list {
    my ($list) = @_;
    open my $in, '<', $list or die "check-unity-names: $list: $!\n";
    chomp(my @paths = grep { /\S/ } <$in>);
    close $in;
    my @files;
    for my $path (@paths) {
        open my $src, '<', $path or die "check-unity-names: $path: $!\n";
        local $/;
        my $code = code_of(<$src>);
        close $src;
        push @files, { path => $path, names => unnamed_names($code), uses => uses_of($code) };
    }
    return @files;
}

my $mode = shift // '';
if ($mode eq '--group') {
    my ($size, $out, $list) = @ARGV;
    die "usage: check-unity-names.pl --group N OUT LIST\n" unless $list && $size =~ /^[1-9]\d*$/;
    my @batches;
    for my $file (read_list($list)) {
        my ($home) = grep { @$_ < $size && !grep { clash($file, $_) } @$_ } @batches;
        push @batches, ($home = []) unless $home;
        push @$home, $file;
    }
    open my $o, '>', "$out.new" or die "check-unity-names: $out: $!\n";
    for my $i (0 .. $#batches) { print $o "$i $_->{path}\n" for @{ $batches[$i] }; }
    close $o;
    rename "$out.new", $out or die "check-unity-names: $out: $!\n";
    exit 0;
}
die "usage: check-unity-names.pl --group N OUT LIST | --check LIST...\n" unless $mode eq '--check';
my $status = 0;
for my $list (@ARGV) {
    my @files = read_list($list);
    for my $i (0 .. $#files) {
        for my $j ($i + 1 .. $#files) {
            my $why = clash($files[$i], $files[$j]);
            next unless $why;
            print "$files[$i]{path}: clashes with $files[$j]{path} in one unit: $why\n";
            $status = 1;
        }
    }
}
exit $status;
